package com.google.android.gms.auth.api.signin;

import android.net.Uri;

// Stand-in of the sign-in library's account, with fixed values; the photo is optional.
public final class GoogleSignInAccount {
    private final Uri photo;

    public GoogleSignInAccount(Uri photo) { this.photo = photo; }

    public String getId() { return "1098"; }
    public String getIdToken() { return "eyJ.id-token.sig"; }
    public String getDisplayName() { return "林小明"; }
    public String getGivenName() { return "小明"; }
    public String getFamilyName() { return "林"; }
    public Uri getPhotoUrl() { return photo; }
    public String getEmail() { return "ming@example.com"; }
}
