using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using System.Threading.Tasks;
using VORODE;

namespace GAME
{
    // Google sign-in and Play billing.
    public static class Google
    {
        public sealed class Product
        {
            public string title;
            public string description;
            public string productId;
            public string type;
            public string price;
            public long price_amount_micros;
            public string price_currency_code;

            // A null text adds nothing after its label.
            public override string ToString()
            {
                return "标题=" + title + ",描述=" + description + ",产品id=" + productId + ",类型=" + type + ",区域符号+价格=" + price +
                       ",微单位原始价格=" + price_amount_micros + ",价格和原始价格的 ISO 4217 货币代码=" + price_currency_code;
            }
        }

        public sealed class InAppBillingResult
        {
            public int code;
            public int response_code;
            public string packageName = "";
            public string productId = "";
            public string token = "";
            public string orderId = "";
            public long purchaseTime;
            public int purchaseState;
            public int quantity;
            public bool acknowledged;
        }

        public sealed class AuthResult
        {
            public enum ErrorCode { SUCCESS = 0, ID_EMPTY = -100001, ERROR_ACCOUNT_NULL = -100002, ERROR_SIGN_IN_FAIL = -100003, METHOD_NO_FOUND = -1001, JSON_PARSE = -1003, PLATFORM_NO_SUPPORT = -1002 }

            public ErrorCode error = ErrorCode.SUCCESS;
            public string id = "";
            public string tokenId = "";
            public string displayName = "";
            public string givenName = "";
            public string familyName = "";
            public string photoUrl = "";
            public string email = "";
        }

        // True when the store knows at least one of the ids.
        public static Task<bool> OnIntializeBilling(string[] r_productIDs)
        {
            HostTask<bool> source = new HostTask<bool>();
            ClearIds();
            if (r_productIDs != null)
                foreach (string id in r_productIDs) KeepId(id);
            Start(r_productIDs != null, source.Complete);
            return source.task;
        }

        public static Task<List<Product>> GetProducts()
        {
            HostTask<List<Product>> source = new HostTask<List<Product>>();
            // The host hands over the products' count; their fields are read during the call.
            Products(r_count => {
                List<Product> products = new List<Product>(r_count);
                for (int i = 0; i < r_count; ++i)
                    products.Add(new Product { title = Field(i, 0), description = Field(i, 1), productId = Field(i, 2), type = Field(i, 3),
                                               price = Field(i, 4), price_amount_micros = ProductMicros(i), price_currency_code = Field(i, 5) });
                source.Complete(products);
            });
            return source.task;
        }

        // A text the store did not give stays null.
        static string Field(int r_index, int r_field) { return ProductHas(r_index, r_field) ? ProductText(r_index, r_field) : null; }

        public static Task<InAppBillingResult> LaunchBillingFlow(string r_productID)
        {
            HostTask<InAppBillingResult> source = new HostTask<InAppBillingResult>();
            Purchase(r_productID, (r_code, r_response, r_package, r_product, r_token, r_order, r_time, r_state, r_quantity, r_acknowledged) => source.Complete(new InAppBillingResult {
                code = r_code, response_code = r_response, packageName = r_package, productId = r_product, token = r_token, orderId = r_order,
                purchaseTime = r_time, purchaseState = r_state, quantity = r_quantity, acknowledged = r_acknowledged }));
            return source.task;
        }

        public static Task<AuthResult> Auth()
        {
            HostTask<AuthResult> source = new HostTask<AuthResult>();
            AuthCall((r_error, r_id, r_token, r_name, r_given, r_family, r_photo, r_email) => source.Complete(new AuthResult {
                error = (AuthResult.ErrorCode)r_error, id = (string)r_id, tokenId = (string)r_token, displayName = (string)r_name,
                givenName = (string)r_given, familyName = (string)r_family, photoUrl = (string)r_photo, email = (string)r_email }));
            return source.task;
        }

        public static Task SignOut()
        {
            HostTask<bool> source = new HostTask<bool>();
            SignOutCall(() => source.Complete(true));
            return source.task;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void ClearIds();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void KeepId(string r_id);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Start(bool r_withIds, Action<bool> r_done);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Products(Action<int> r_done);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool ProductHas(int r_index, int r_field);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string ProductText(int r_index, int r_field);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern long ProductMicros(int r_index);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Purchase(string r_productID, Action<int, int, string, string, string, string, long, int, int, bool> r_done);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void AuthCall(Action<int, object, object, object, object, object, object, object> r_done);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SignOutCall(Action r_done);
    }
}
