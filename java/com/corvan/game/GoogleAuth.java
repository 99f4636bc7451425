package com.corvan.game;

import android.net.Uri;
import com.google.android.gms.auth.api.signin.GoogleSignInAccount;

// Google sign-in. A sign-in waits until a test answers it (signIn); a sign-out is answered at once
// on a thread of the plug-in's own.
public final class GoogleAuth {
    public interface OnListener {
        void onAuthCompleted(int statusCode, GoogleSignInAccount account);
        void onSignOutCompleted();
    }

    private static OnListener auth;

    private GoogleAuth() {}

    // The stand-in records the client id so a test can see which one the host passed.
    public static synchronized void Auth(String clientId, OnListener listener) {
        StandIn.record("GoogleAuth.Auth(" + clientId + ")");
        auth = listener;
    }

    public static void SignOut(OnListener listener) throws InterruptedException {
        StandIn.record("GoogleAuth.SignOut");
        GoogleInAppBilling.run(listener::onSignOutCompleted);
    }

    // Answers the held sign-in: with an account (and a photo when photo is not null) or none.
    public static void signIn(int status, boolean withAccount, String photo) throws InterruptedException {
        OnListener listener;
        synchronized (GoogleAuth.class) {
            listener = auth;
        }
        if (listener == null) throw new IllegalStateException("no sign-in held");
        GoogleSignInAccount account = withAccount ? new GoogleSignInAccount(photo == null ? null : Uri.parse(photo)) : null;
        GoogleInAppBilling.run(() -> listener.onAuthCompleted(status, account));
    }
}
