// The toolkit's own version, which programs report ("KVL VGA Library").
#pragma once

int kvlVersionMajor();    // 1
int kvlVersionMinor();    // 47
int kvlVersionRevision(); // 7
