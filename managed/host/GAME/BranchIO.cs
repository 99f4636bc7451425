using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace GAME
{
    // Deep links: the initialisation parameters (kept and replayed to a listener registered later)
    // and share links, reported to the one listener on the plug-in's thread.
    public static partial class BranchIO
    {
        public interface Listener
        {
            // The initialisation parameters, a JSON text as the plug-in gives it.
            void OnInitFinished(string r_params);
            void OnCreateUrlComplete(string r_url, string r_error, int r_error_code);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void OnInitialize();

        public static void SetListener(Listener r_listener)
        {
            if (r_listener == null)
                SetHostListener(null, null);
            else
                SetHostListener(r_listener.OnInitFinished, r_listener.OnCreateUrlComplete);
        }

        // The link arrives later through the listener; without a deep-link plug-in it fails at once
        // with -10001.
        public static void CreateUrl(string r_identifier, string r_title, string r_description, string r_imageUrl,
                                     Dictionary<string, string> r_params)
        {
            long pairs = 0;
            if (r_params != null && r_params.Count > 0)
            {
                pairs = NewParams();
                foreach (KeyValuePair<string, string> pair in r_params) AddParam(pairs, pair.Key, pair.Value ?? "");
            }
            CreateUrl(r_identifier ?? "", r_title ?? "", r_description ?? "", r_imageUrl ?? "", pairs);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetHostListener(Action<string> r_onInit, Action<string, string, int> r_onCreateUrl);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void CreateUrl(string r_identifier, string r_title, string r_description, string r_imageUrl,
                                     long r_params);
        // Link parameters in enumeration order, held by the host until CreateUrl takes them.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern long NewParams();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void AddParam(long r_params, string r_key, string r_value);
    }
}
