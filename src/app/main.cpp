/*
 * Starts the program through HalvaneMain, whose argc reference main's own parameter keeps valid.
 */
#include "app/entry.h"

int main(int argc, char** argv) {
    return HalvaneMain(argc, argv);
}
