package com.android.billingclient.api;

// Stand-in of the billing library's purchase: its original JSON text.
public final class Purchase {
    private final String originalJson;

    public Purchase(String originalJson) { this.originalJson = originalJson; }

    public String getOriginalJson() { return originalJson; }
}
