package android.app;

import android.content.Context;
import android.content.DialogInterface;
import com.corvan.game.StandIn;

// Stand-in of an alert dialog: what the builder was given is recorded; the shown dialog stays
// until a test presses one of its buttons (press) or cancels it (cancelShown), as a user would.
public class AlertDialog implements DialogInterface {
    private static AlertDialog shown;

    private final OnClickListener[] buttons = new OnClickListener[3];  // positive, negative, neutral
    private OnCancelListener onCancel;

    public void show() {
        StandIn.record("show");
        synchronized (AlertDialog.class) { shown = this; }
    }

    @Override
    public void cancel() {
        if (onCancel != null) onCancel.onCancel(this);
    }

    @Override
    public void dismiss() {}

    private static AlertDialog takeShown() {
        synchronized (AlertDialog.class) {
            AlertDialog dialog = shown;
            shown = null;
            if (dialog == null) throw new IllegalStateException("no dialog is shown");
            return dialog;
        }
    }

    public static boolean isShown() {
        synchronized (AlertDialog.class) { return shown != null; }
    }

    // Presses the shown dialog's button (a DialogInterface.BUTTON_* value); false when it has none.
    public static boolean press(int which) {
        AlertDialog dialog = takeShown();
        OnClickListener listener = dialog.buttons[-which - 1];
        if (listener == null) return false;
        listener.onClick(dialog, which);
        return true;
    }

    public static void cancelShown() { takeShown().cancel(); }

    public static class Builder {
        private final AlertDialog dialog = new AlertDialog();

        public Builder(Context context) { StandIn.record("Builder(" + context.getPackageName() + ")"); }

        public Builder setIcon(int id) {
            StandIn.record("setIcon(" + id + ")");
            return this;
        }
        public Builder setTitle(CharSequence title) {
            StandIn.record("setTitle(" + title + ")");
            return this;
        }
        public Builder setTitle(int id) { throw new IllegalArgumentException("no string resources"); }
        public Builder setMessage(CharSequence message) {
            StandIn.record("setMessage(" + message + ")");
            return this;
        }
        public Builder setPositiveButton(CharSequence text, OnClickListener listener) {
            StandIn.record("setPositiveButton(" + text + ")");
            dialog.buttons[0] = listener;
            return this;
        }
        public Builder setNegativeButton(CharSequence text, OnClickListener listener) {
            StandIn.record("setNegativeButton(" + text + ")");
            dialog.buttons[1] = listener;
            return this;
        }
        public Builder setNeutralButton(CharSequence text, OnClickListener listener) {
            StandIn.record("setNeutralButton(" + text + ")");
            dialog.buttons[2] = listener;
            return this;
        }
        public Builder setOnCancelListener(OnCancelListener listener) {
            dialog.onCancel = listener;
            return this;
        }
        public AlertDialog create() {
            StandIn.get("AlertDialog.create", null);
            StandIn.record("create");
            return dialog;
        }
    }
}
