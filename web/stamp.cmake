# Writes the site's service worker: web/sw.js with the build's hash (of
# every file the pages are made of) and each page's list of files.
#   cmake -DDIR=site -DSOURCE=web/sw.js -DPAGES=pages.txt -P stamp.cmake
# PAGES has a line per page: its name, then its files, separated by spaces.
file(STRINGS ${PAGES} lines)
set(all)
set(json)
foreach(line ${lines})
  string(REPLACE " " ";" fields "${line}")
  list(GET fields 0 page)
  list(APPEND all ${fields})
  list(TRANSFORM fields PREPEND "\"")
  list(TRANSFORM fields APPEND "\"")
  list(JOIN fields ", " files)
  list(APPEND json "  \"${page}\": [${files}]")
endforeach()
list(JOIN json ",\n" json)
set(PAGE_FILES "{\n${json}\n}")

list(REMOVE_DUPLICATES all)
list(SORT all)
set(sums)
foreach(name ${all})
  file(SHA256 ${DIR}/${name} sum)
  string(APPEND sums "${sum} ${name}\n")
endforeach()
string(SHA256 BUILD_HASH "${sums}")
string(SUBSTRING ${BUILD_HASH} 0 16 BUILD_HASH)
configure_file(${SOURCE} ${DIR}/sw.js @ONLY)
