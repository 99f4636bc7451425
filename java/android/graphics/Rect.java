package android.graphics;

// Stand-in of a rectangle in pixels.
public final class Rect {
    public int left;
    public int top;
    public int right;
    public int bottom;

    public Rect() {}

    public int width() { return right - left; }
    public int height() { return bottom - top; }
}
