// Keeps every library loaded at run time resident until the process ends.
// SDL unloads the whole GL stack (Mesa's driver with it) each time its last
// window goes; LeakSanitizer then no longer sees the driver's globals, so
// memory they still hold would read as leaks it cannot even name. Linked as
// an object into every test and benchmark binary that opens windows.
extern "C" int dlclose(void*)
{
    return 0;
}
