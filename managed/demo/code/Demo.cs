// The demo game's update assembly. The boot hands over to GAME.Main.Start; from there the demo
// uses the host as a game would and quits after a few seconds. Every line it logs starts with
// "demo:".
using System;
using System.Threading.Tasks;
using Engine;
using RURIZODEVU;
using VORODE;

namespace GAME
{
    public static class Main
    {
        // Bumped by a republish that changes the code; the log names it so a run shows which code ran.
        const string Build = "build 1";

        public static void Start()
        {
            Log.Info("demo: the host handed over to GAME.Main.Start (" + Build + ")");
            Play();
        }

        static async void Play()
        {
            try
            {
                // An awaited host task: an asset from a downloaded bundle.
                TextAsset welcome = await ResManager.LoadAsyncTask<TextAsset>("UI/Main", "welcome.txt", EABLoadType.AB);
                Log.Info("demo: text asset UI/Main/welcome.txt says \"" + welcome.text.Trim() + "\"");
                TextAsset levels = ResManager.Load<TextAsset>("Data/Levels", "levels.json", EABLoadType.AB);
                Log.Info("demo: packaged bundle Data/Levels holds " + levels.text.Trim());

                // An object template from the same bundle, placed in the scene.
                Engine.Object banner = await ResManager.LoadAsyncTask("UI/Main", "Banner", EABLoadType.AB);
                SceneObject placed = SceneObject.Instantiate(banner);
                Log.Info("demo: object template Banner placed as scene object \"" + placed.name + "\"");

                // The hot-update configs the boot fetched.
                Log.Info("demo: config motd = \"" + HotfixConfigure.Get("motd").Trim() + "\", tuning = " +
                         HotfixConfigure.Get("tuning"));

                // A request to the game's own server, named by the sub-version file.
                string api = ServerUrlInfomation.apiUrls[0];
                HttpResult status = await Http.RequestTask(api + "/status.json", null);
                Log.Info("demo: GET " + api + "/status.json answered " +
                         (string.IsNullOrEmpty(status.error) ? status.reply.Trim() : "error " + status.error));

                // A scheduler delay.
                await Schedule.instance.Delay(0.25f);
                Log.Info("demo: a scheduler delay of 0.25 s has passed");

                // A script component with its per-frame tick and timed calls.
                placed.AddComponent<Heartbeat>();
            }
            catch (Exception e)
            {
                Log.Error("demo: " + e.GetType().Name + ": " + e.Message);
                HotfixHelper.QuitGame();
            }
        }
    }

    // Counts frames, beats three times, then quits through the host.
    public class Heartbeat : ScriptBehaviour
    {
        int m_frames;
        int m_beats;

        void Start()
        {
            InvokeRepeating("Beat", 0.5f, 0.5f);
            Invoke("Finish", 1.75f);
        }

        void Update() { ++m_frames; }

        void Beat()
        {
            ++m_beats;
            Log.Info("demo: heartbeat " + m_beats + " after " + m_frames + " frames");
        }

        void Finish()
        {
            CancelInvoke();
            Log.Info("demo: " + m_beats + " heartbeats in " + m_frames + " frames, quitting");
            HotfixHelper.QuitGame();
        }
    }
}
