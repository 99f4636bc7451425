namespace VORODE
{
    // The cancel flag of an awaited delay (Schedule.Delay(r_delay, out r_token)). Cancel() ends the
    // delay at the next tick as if its time had run out; the waiting routine reads cancel to tell
    // the two apart. Once the delay has ended, cancelling changes nothing. Main thread only.
    public sealed class SchduleDelayToken : RURIZODEVU.Disposable
    {
        readonly long m_id;
        bool m_cancel;

        internal SchduleDelayToken(long r_id) { m_id = r_id; }

        public bool cancel { get { return m_cancel; } }

        public void Cancel()
        {
            m_cancel = true;
            Schedule.CancelToken(m_id);
        }
    }
}
