package com.android.billingclient.api;

// Stand-in of the billing library's product record: a one-time product, with or without an offer.
public final class ProductDetails {
    public static final class OneTimePurchaseOfferDetails {
        private final String formattedPrice;
        private final long priceAmountMicros;
        private final String priceCurrencyCode;

        public OneTimePurchaseOfferDetails(String formattedPrice, long priceAmountMicros, String priceCurrencyCode) {
            this.formattedPrice = formattedPrice;
            this.priceAmountMicros = priceAmountMicros;
            this.priceCurrencyCode = priceCurrencyCode;
        }

        public String getFormattedPrice() { return formattedPrice; }
        public long getPriceAmountMicros() { return priceAmountMicros; }
        public String getPriceCurrencyCode() { return priceCurrencyCode; }
    }

    private final String productId;
    private final String title;
    private final OneTimePurchaseOfferDetails offer;

    public ProductDetails(String productId, String title, OneTimePurchaseOfferDetails offer) {
        this.productId = productId;
        this.title = title;
        this.offer = offer;
    }

    public String getTitle() { return title; }
    public String getDescription() { return "描述 " + productId; }
    public String getProductId() { return productId; }
    public String getProductType() { return "inapp"; }
    public OneTimePurchaseOfferDetails getOneTimePurchaseOfferDetails() { return offer; }
}
