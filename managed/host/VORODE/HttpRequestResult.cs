namespace VORODE
{
    // The outcome of an HTTP request; error is empty when the exchange succeeded. Disposing it
    // empties url and error and sets response_code back to 200; the caller's param is kept.
    public abstract class HttpRequestResult : RURIZODEVU.Disposable
    {
        public string url;
        public string error;
        public long response_code = 200;
        // The caller's parameter, handed back untouched.
        public object param;

        public override string ToString()
        {
            return "url = " + url + ",  error = " + error;
        }

        protected override void OnDispose()
        {
            url = "";
            error = "";
            response_code = 200;
        }
    }
}
