using System;

namespace VORODE
{
    // The handle of one call posted to the main thread. Cancel() before the call is taken keeps it
    // from running; onRun, when set, is called with the handle right after the call ran, on the
    // main thread. enable is a plain flag: a Cancel() racing with the drain may or may not win.
    public class GameThreadMainThreadArgs
    {
        public bool enable = true;
        public Action<GameThreadMainThreadArgs> onRun;

        readonly Action<object> m_action;
        readonly object m_arg;

        internal GameThreadMainThreadArgs(Action<object> r_action, object r_arg)
        {
            m_action = r_action;
            m_arg = r_arg;
        }

        public void Cancel() { enable = false; }

        // What the host's drain runs.
        internal void Run(object r_unused)
        {
            if (!enable) return;
            if (m_action != null) m_action(m_arg);
            if (onRun != null) onRun(this);
        }
    }
}
