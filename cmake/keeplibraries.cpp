// Linked into every program of the sanitizer build. Plugins and the OpenGL driver stay loaded to
// the end, so that the leak check still sees what they hold and can name their frames.

extern "C" int dlclose(void*)
{
    return 0;
}
