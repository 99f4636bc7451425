using System;
using System.Runtime.CompilerServices;
using System.Threading.Tasks;
using VORODE;

namespace GAME
{
    // The host's message panel: a text and a confirm button; one at a time, a request while one is
    // shown is dropped. A null or empty button caption shows the panel's own label. The awaitable
    // forms answer true when the button was pressed, false when the request was dropped or the
    // panel went without it.
    public static class UINativeTips
    {
        public static void Show(string r_caption, string r_button_caption, Action r_confirm)
        {
            ShowAction(r_caption ?? "", r_button_caption ?? "", r_confirm);
        }

        public static void Show(string r_caption, Action r_confirm) { ShowAction(r_caption ?? "", "", r_confirm); }

        public static Task<bool> Show(string r_caption) { return Show(r_caption, (string)null); }

        public static Task<bool> Show(string r_caption, string r_button_caption)
        {
            HostTask<bool> source = new HostTask<bool>();
            ShowTask(r_caption ?? "", r_button_caption ?? "", source.Complete);
            return source.task;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Hide();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void ShowAction(string r_caption, string r_button_caption, Action r_confirm);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void ShowTask(string r_caption, string r_button_caption, Action<bool> r_done);
    }
}
