namespace Engine
{
    // A frame routine that a script component started (ScriptBehaviour.StartCoroutine): what
    // StopCoroutine takes, and what a routine yields to wait until this one has ended.
    public sealed class Coroutine
    {
        readonly long m_component;
        readonly long m_routine;
        readonly System.Collections.IEnumerator m_enumerator;

        internal Coroutine(long r_component, long r_routine, System.Collections.IEnumerator r_enumerator)
        {
            m_component = r_component;
            m_routine = r_routine;
            m_enumerator = r_enumerator;
        }

        // Read by the host when a routine yields this one.
        long component { get { return m_component; } }
        internal long routine { get { return m_routine; } }
        internal System.Collections.IEnumerator enumerator { get { return m_enumerator; } }
    }
}
