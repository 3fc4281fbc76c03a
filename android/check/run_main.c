/* Runs the main() of a libmain.so built on this machine, as SDLActivity runs it on a phone:
 * run_main LIBMAIN [ARGS...]. Assets are found beside this program, in assets/. */
#include <dlfcn.h>
#include <stdio.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s LIBMAIN [ARGS...]\n", argv[0]);
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW);
    if (!library) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    int (*game)(int, char**);
    *(void**)&game = dlsym(library, "main");
    if (!game) {
        fprintf(stderr, "%s has no main: %s\n", argv[1], dlerror());
        return 2;
    }
    argv[1] = argv[0];
    return game(argc - 1, argv + 1);
}
