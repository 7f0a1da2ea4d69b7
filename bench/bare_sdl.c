/* The yardstick of the window benchmarks: the least an SDL program does to
 * show a 640x480 picture at a scale and wait for events.
 *
 *   bare_sdl idle SCALE FIRST_FRAME_LOG   a picture, then waits until closed
 *   bare_sdl present SCALE COUNT          prints the median of COUNT updates
 *                                         of the whole window (SDL's part of
 *                                         a present), in microseconds */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static void paint(SDL_Surface* s, Uint32 seed) {
    for (int y = 0; y < s->h; ++y) {
        Uint32* row = (Uint32*)((Uint8*)s->pixels + (size_t)y * (size_t)s->pitch);
        for (int x = 0; x < s->w; ++x)
            row[x] = (Uint32)(x / 8 + y / 8 + seed) * 0x010203u;
    }
}

static int compareLongs(const void* a, const void* b) {
    const long long x = *(const long long*)a, y = *(const long long*)b;
    return x < y ? -1 : x > y;
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: bare_sdl idle|present SCALE FILE|COUNT\n");
        return 2;
    }
    const int scale = atoi(argv[2]) > 0 ? atoi(argv[2]) : 1;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* w = SDL_CreateWindow("bare_sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     640 * scale, 480 * scale, 0);
    SDL_Surface* s = w ? SDL_GetWindowSurface(w) : NULL;
    if (!s) {
        fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    paint(s, 0);
    SDL_UpdateWindowSurface(w);
    if (strcmp(argv[1], "present") == 0) {
        const int n = atoi(argv[3]) > 0 ? atoi(argv[3]) : 100;
        long long* us = calloc((size_t)n, sizeof *us);
        for (int i = 0; i < n; ++i) {
            struct timespec a, b;
            paint(s, (Uint32)i + 1);
            clock_gettime(CLOCK_MONOTONIC, &a);
            SDL_UpdateWindowSurface(w);
            clock_gettime(CLOCK_MONOTONIC, &b);
            us[i] = (b.tv_sec - a.tv_sec) * 1000000LL + (b.tv_nsec - a.tv_nsec) / 1000;
        }
        qsort(us, (size_t)n, sizeof *us, compareLongs);
        printf("%lld\n", us[n / 2]);
        free(us);
        SDL_Quit();
        return 0;
    }
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    FILE* f = fopen(argv[3], "w");
    if (f) {
        fprintf(f, "%lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
        fclose(f);
    }
    SDL_Event e;
    while (SDL_WaitEvent(&e))
        if (e.type == SDL_QUIT) break;
    SDL_Quit();
    return 0;
}
