#include <cstdio>

int main() {
    std::puts("Зоркубик: the game window is being built; this build has the round engine only.");
    return 0;
}
