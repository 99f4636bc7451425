package com.corvan.game;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;

// The app's packaged files: read from the folder named by the "gamehost.packaged" system property
// (unset: nothing is packaged). Null when a file cannot be read.
public final class StreamingAssetsLoader {
    private StreamingAssetsLoader() {}

    public static byte[] GetAssets(String fileName) {
        String root = System.getProperty("gamehost.packaged");
        if (root == null || fileName == null) return null;
        Path base = Path.of(root).toAbsolutePath().normalize();
        Path file = base.resolve(fileName).normalize();
        if (!file.startsWith(base)) return null;
        try {
            return Files.readAllBytes(file);
        } catch (IOException | SecurityException e) {
            return null;
        }
    }
}
