namespace VORODE
{
    // An HTTP outcome with the response body as text.
    public class HttpResult : HttpRequestResult
    {
        public string reply;

        public override string ToString()
        {
            return base.ToString() + ", reply = " + reply;
        }

        protected override void OnDispose()
        {
            reply = "";
            base.OnDispose();
        }
    }
}
