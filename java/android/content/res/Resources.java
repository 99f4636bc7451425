package android.content.res;

import com.corvan.game.StandIn;

public class Resources {
    private final Configuration configuration = new Configuration();

    public int getIdentifier(String name, String defType, String defPackage) {
        StandIn.record("getIdentifier(" + name + "," + defType + "," + defPackage + ")");
        return "app_icon".equals(name) && "mipmap".equals(defType) ? StandIn.get("app_icon", 0x7f0d0001) : 0;
    }

    public Configuration getConfiguration() { return configuration; }
}
