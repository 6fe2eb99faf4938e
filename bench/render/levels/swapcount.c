/* Counts a program's buffer swaps, for frame rates of games we cannot change: preloaded
 * (LD_PRELOAD) into a program that draws through SDL2, it adds one to an 8-byte counter in the
 * file named by SWAPCOUNT_FILE at every SDL_GL_SwapWindow, then swaps. Whoever reads the counter
 * twice, some seconds apart, has the frames drawn in between.
 * Build: cc -shared -fPIC -O2 -o swapcount.so swapcount.c -ldl */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

static volatile uint64_t* counter;
static void (*realSwap)(void*);

static void openCounter(void) {
    const char* path = getenv("SWAPCOUNT_FILE");
    if (!path) return;
    int fd = open(path, O_RDWR | O_CREAT, 0600);
    if (fd < 0) return;
    if (ftruncate(fd, sizeof(uint64_t)) == 0) {
        void* p = mmap(NULL, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED) counter = (volatile uint64_t*)p;
    }
    close(fd);
}

void SDL_GL_SwapWindow(void* window) {
    if (!realSwap) {
        realSwap = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
        openCounter();
    }
    if (counter) __atomic_add_fetch(counter, 1, __ATOMIC_RELAXED);
    if (realSwap) realSwap(window);
}
