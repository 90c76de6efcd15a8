/* Linked into every program of the leak-checked build (scripts/check-sanitizers.sh): no library is
 * ever unloaded. The GL driver and the engine's plug-ins are unloaded before the leak check at exit
 * otherwise, and the check then can tell neither what still pointed at their memory nor whose
 * frames they were. A program's own definition wins over the C library's for every library. */
int dlclose(void* handle)
{
    (void)handle;
    return 0;
}
