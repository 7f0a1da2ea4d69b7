// gallery: the toolkit's showcase and end-to-end test subject.
#include "pc/pc.h"
#include "toolkit/gallery/gallery.h"

#include <cstring>
#include <strings.h>

int main(int argc, char** argv) {
    pc::Machine machine(pc::Settings::fromEnvironment("gallery"));
    for (int i = 1; i < argc; ++i)
        if (strcasecmp(argv[i], "/NOMOUSE") == 0) kvl::mouseOff = true;
    gallery::run();
    return 0;
}
