// Test-only native methods of the core: a headless game run in this process, stepped from Java.
public final class BridgeTestDriver {
    private BridgeTestDriver() {}

    public static native void startGame(String writableFolder);
    public static native void stepFrames(int frames);
    // What reached the game thread, one fact per line.
    public static native String query();
    public static native String queryDispatcher();
    public static native boolean spendGold(int amount);
    public static native void showDialog();
    public static native void phoneConsult();
    public static native void sendUnusualFeedback();
    public static native void stopGame();
}
