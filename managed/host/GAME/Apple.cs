using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using System.Threading.Tasks;
using VORODE;

namespace GAME
{
    // Apple sign-in and purchases. This host runs where neither exists: a sign-in answers UNKOWN,
    // a purchase NO_APPLE_PAY, the product list is empty.
    public static class Apple
    {
        public enum SignInErrorType { UNKOWN = -1, SUCCESS = 0, CANCEL = 1001, FAILED = 1002, INVALID_RESPONSE = 1003, NOT_HANDLED = 1004, SYSTEM_LOW = 1005 }
        public enum IapErrorType { UNKOWN = -1, SUCCESS = 0, FAILED = 1, NO_PRODUCT = 2, NO_APPLE_PAY = 3 }

        public sealed class SignInResult
        {
            public SignInErrorType error = SignInErrorType.UNKOWN;
            public string user = "";
            public string token = "";

            // The token is a credential: its value stays out of the text form.
            public override string ToString() { return string.Format("error={0},user={1},token={2}", error, user, ""); }
        }

        public sealed class IapReult
        {
            public IapErrorType error = IapErrorType.UNKOWN;
            public string transactionID = "";
            public string productID = "";
            public string encodeStr = "";
            public string receiptURL = "";
            public string receiptData = "";
        }

        public sealed class Product
        {
            public string description = "";
            public string productIdentifier = "";
            public string localeIdentifier = "";
            public double price;
            public string localeLanguageCode = "";
            public string localeCountryCode = "";
            public string localeCurrencyCode = "";
            public string localeCurrencySymbol = "";
            public string localizedTitle = "";
            public string localizedDescription = "";

            public override string ToString()
            {
                return "基本描述=" + description + ",支付id=" + productIdentifier + ",地区编码=" + localeIdentifier +
                       ",本地价格=" + price + ",语言代码=" + localeLanguageCode + ",国家代码=" + localeCountryCode +
                       ",货币代码=" + localeCurrencyCode + ",货币符号=" + localeCurrencySymbol + ",本地标题=" +
                       localizedTitle + ",本地描述=" + localizedDescription;
            }
        }

        public static Task<SignInResult> SignIn() { return Sign(false); }
        public static Task<SignInResult> AutoSignIn() { return Sign(true); }

        static Task<SignInResult> Sign(bool r_auto)
        {
            HostTask<SignInResult> source = new HostTask<SignInResult>();
            Action<int> done = r_error => source.Complete(new SignInResult { error = (SignInErrorType)r_error });
            if (r_auto)
                AutoSignInCall(done);
            else
                SignInCall(done);
            return source.task;
        }

        public static Task<IapReult> Iap(string r_productID)
        {
            HostTask<IapReult> source = new HostTask<IapReult>();
            IapCall(r_productID, r_error => source.Complete(new IapReult { error = (IapErrorType)r_error }));
            return source.task;
        }

        // The purchase start: answered at once (false here); no id array is a failure the host logs.
        public static Task<bool> OnInitialize(string[] r_productIDs) { return Task.FromResult(OnInitializeCall(r_productIDs)); }

        // No store answers here: the kept list stays empty.
        public static Task<List<Product>> GetProducts() { return Task.FromResult(new List<Product>()); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SignInCall(Action<int> r_done);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void AutoSignInCall(Action<int> r_done);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool OnInitializeCall(string[] r_productIDs);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void IapCall(string r_productID, Action<int> r_done);
    }
}
