// A shared library without the plug-in entries: the loader refuses it with a warning.
extern "C" int vescTesteSemEntradas() { return 1; }
