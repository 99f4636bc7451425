using System;
using System.Runtime.CompilerServices;
using System.Threading.Tasks;
using VORODE;

namespace GAME
{
    // LINE login. An auto-login unanswered for autoLoginTimeOut seconds completes as timed out.
    public static class Line
    {
        public sealed class LoginResult
        {
            public int errorCode;
            public string errorMessage = "";
            public string accessToken = "";
            public string userID = "";
            public string displayName = "";
            public string pictureUrl = "";
            public string statusMessage = "";

            public LoginResult() {}

            public LoginResult(int r_code, string r_message)
            {
                errorCode = r_code;
                errorMessage = r_message;
            }

            // The access token is a credential: its value stays out of the text form.
            public override string ToString()
            {
                return string.Format("errorCode={0},errorMessage={1},accessToken={2},userID={3},displayName={4},pictureUrl={5},statusMessage={6}",
                                     errorCode, errorMessage, "", userID, displayName, pictureUrl, statusMessage);
            }
        }

        public static float autoLoginTimeOut
        {
            get { return GetTimeOut(); }
            set { SetTimeOut(value); }
        }

        public static Task<LoginResult> Login() { return Run(false); }
        public static Task<LoginResult> AutoLogin() { return Run(true); }

        static Task<LoginResult> Run(bool r_auto)
        {
            HostTask<LoginResult> source = new HostTask<LoginResult>();
            Action<int, string, string, string, string, string, string> done =
                (r_code, r_message, r_token, r_user, r_name, r_picture, r_status) => source.Complete(new LoginResult(r_code, r_message) {
                    accessToken = r_token, userID = r_user, displayName = r_name, pictureUrl = r_picture, statusMessage = r_status });
            if (r_auto)
                AutoLoginCall(done);
            else
                LoginCall(done);
            return source.task;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float GetTimeOut();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetTimeOut(float r_seconds);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void LoginCall(Action<int, string, string, string, string, string, string> r_done);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void AutoLoginCall(Action<int, string, string, string, string, string, string> r_done);
    }
}
