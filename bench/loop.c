/* The machine's yardstick for the scaling benchmark: one CPU-bound loop, the kind of work that takes
 * most of a conversion's time. It compresses the same 1 MiB of photo-like bytes with zlib at its
 * default level, ROUNDS times, and writes nothing. N copies started at once on N processors take as
 * long as one when the machine gives each its own processor; what they take longer is what the
 * machine itself loses (shared caches, memory bandwidth, a processor's siblings, other work).
 *   loop ROUNDS      exit status 0 */
#include <stdio.h>
#include <stdlib.h>
#include <zlib.h>

int main(int argc, char **argv) {
    const int rounds = argc > 1 ? atoi(argv[1]) : 20;
    enum { kSize = 1 << 20 };
    static unsigned char input[kSize];
    /* Smooth rows with noise, as in a dithered photo's indexes: compressible, but not trivially. */
    unsigned state = 12345u;
    for (int k = 0; k < kSize; ++k) {
        state = state * 1103515245u + 12345u;
        input[k] = (unsigned char)(((k % 1024) / 8 + ((state >> 16) % 13)) & 0xff);
    }
    uLongf bound = compressBound(kSize);
    unsigned char *output = malloc(bound);
    if (output == NULL) return 1;
    unsigned long total = 0;
    for (int r = 0; r < rounds; ++r) {
        uLongf size = bound;
        if (compress2(output, &size, input, kSize, Z_DEFAULT_COMPRESSION) != Z_OK) return 1;
        total += size;
        input[r % kSize] ^= 1; /* a new input each round */
    }
    free(output);
    return total == 0;
}
