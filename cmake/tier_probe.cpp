// A program that only links one tier whole with the tiers below it, so the
// build fails when a file of that tier calls into a tier above its own.
int main() {
    return 0;
}
