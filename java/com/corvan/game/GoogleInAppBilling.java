package com.corvan.game;

import com.android.billingclient.api.ProductDetails;
import com.android.billingclient.api.Purchase;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

// Play billing. A start and a purchase wait until a test answers them (products, purchase), which
// call the host's listener on a thread of the plug-in's own and wait for it to return.
public final class GoogleInAppBilling {
    public interface OnIntializeBillingListener {
        void onCallback(List<ProductDetails> products);
    }

    public interface OnLaunchBillingFlowListener {
        void onCallback(int code, int responseCode, Purchase purchase);
    }

    private static OnIntializeBillingListener start;
    private static String[] startIds;
    private static OnLaunchBillingFlowListener purchase;

    private GoogleInAppBilling() {}

    public static synchronized void OnIntialize(String[] ids, OnIntializeBillingListener listener) {
        StandIn.record("GoogleInAppBilling.OnIntialize(" + String.join(",", ids) + ")");
        StandIn.get("GoogleInAppBilling.OnIntialize", null);
        start = listener;
        startIds = ids;
    }

    public static synchronized void LaunchBillingFlow(String id, OnLaunchBillingFlowListener listener) {
        StandIn.record("GoogleInAppBilling.LaunchBillingFlow(" + id + ")");
        purchase = listener;
    }

    // Answers the held start with one product per id ("no-offer" ids without an offer, "gone" ids
    // as a null element), or with null when asked to.
    public static void products(boolean asNull) throws InterruptedException {
        OnIntializeBillingListener listener;
        String[] ids;
        synchronized (GoogleInAppBilling.class) {
            listener = start;
            ids = startIds;
            start = null;
        }
        if (listener == null) throw new IllegalStateException("no billing start held");
        List<ProductDetails> list = null;
        if (!asNull) {
            list = new ArrayList<>();
            for (String id : Arrays.asList(ids)) {
                if (id.equals("gone")) {
                    list.add(null);
                    continue;
                }
                ProductDetails.OneTimePurchaseOfferDetails offer = id.equals("no-offer")
                        ? null : new ProductDetails.OneTimePurchaseOfferDetails("NT$30", 30000000L, "TWD");
                list.add(new ProductDetails(id, "標題 " + id, offer));
            }
        }
        List<ProductDetails> answer = list;
        run(() -> listener.onCallback(answer));
    }

    // Answers the held purchase; a null text gives a null purchase.
    public static void purchase(int code, int responseCode, String json) throws InterruptedException {
        OnLaunchBillingFlowListener listener;
        synchronized (GoogleInAppBilling.class) {
            listener = purchase;
            purchase = null;
        }
        if (listener == null) throw new IllegalStateException("no purchase held");
        Purchase bought = json == null ? null : new Purchase(json);
        run(() -> listener.onCallback(code, responseCode, bought));
    }

    static void run(Runnable callback) throws InterruptedException {
        Thread answer = new Thread(callback, "billing");
        answer.start();
        answer.join();
    }
}
