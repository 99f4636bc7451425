namespace VORODE
{
    // The outcome of an HTTP request with the response body as text; error is empty when the
    // exchange succeeded.
    public class HttpResult
    {
        public string url;
        public string error;
        public long response_code;
        public string reply;
        // The caller's parameter, handed back untouched.
        public object param;

        public override string ToString()
        {
            return "url = " + url + ",  error = " + error + ", reply = " + reply;
        }
    }
}
