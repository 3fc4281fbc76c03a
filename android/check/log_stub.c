/* Stands in for Android's liblog when android/check.sh links libmain.so on this machine. */
int __android_log_print(int prio, const char* tag, const char* fmt, ...) {
    (void)prio;
    (void)tag;
    (void)fmt;
    return 0;
}
