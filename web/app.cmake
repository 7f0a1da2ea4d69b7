# The pages as installable apps: a manifest for each page, and the site's
# service worker, which knows each page's files and the build's hash.

# The manifest of the page NAME.html: its title, the short name under its
# icon, its icon (quintav or globrain) and the orientation it asks for;
# ARGN are the page's own files, the page first.
function(disk_web_app name title short icon orientation)
  set(PAGE_NAME ${name})
  set(PAGE_TITLE ${title})
  set(PAGE_SHORT ${short})
  set(PAGE_ICON ${icon})
  set(PAGE_ORIENTATION ${orientation})
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/manifest.webmanifest.in
    ${DISK_WEB_DIR}/${name}.webmanifest @ONLY)
  set(files ${ARGN} ${name}.webmanifest)
  foreach(size ${DISK_WEB_ICON_SIZES})
    list(APPEND files icons/${size}/org.quintavera.${icon}.png)
  endforeach()
  list(JOIN files " " line)
  set_property(GLOBAL APPEND PROPERTY DISK_WEB_APP_PAGES "${line}")
  set_property(GLOBAL APPEND PROPERTY DISK_WEB_APP_MANIFESTS ${name}.webmanifest)
endfunction()

# sw.js, stamped once the pages (ARGN: the targets that make them) are
# built; the manifests and the worker join the site's files.
macro(disk_web_worker)
  get_property(_pages GLOBAL PROPERTY DISK_WEB_APP_PAGES)
  get_property(_manifests GLOBAL PROPERTY DISK_WEB_APP_MANIFESTS)
  list(JOIN _pages "\n" _text)
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/pages.txt CONTENT "${_text}\n")
  set(_made)
  foreach(_file ${_manifests})
    list(APPEND _made ${DISK_WEB_DIR}/${_file})
  endforeach()
  add_custom_command(OUTPUT ${DISK_WEB_DIR}/sw.js
    COMMAND ${CMAKE_COMMAND} -DDIR=${DISK_WEB_DIR} -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}/sw.js
            -DPAGES=${CMAKE_CURRENT_BINARY_DIR}/pages.txt -P ${CMAKE_CURRENT_SOURCE_DIR}/stamp.cmake
    DEPENDS ${ARGN} ${DISK_WEB_OUTPUTS} ${_made} ${DISK_WEB_DIR}/index.html
            ${CMAKE_CURRENT_SOURCE_DIR}/sw.js ${CMAKE_CURRENT_SOURCE_DIR}/stamp.cmake
            ${CMAKE_CURRENT_BINARY_DIR}/pages.txt
    COMMENT "Stamping the service worker with the build's hash" VERBATIM)
  add_custom_target(web_worker ALL DEPENDS ${DISK_WEB_DIR}/sw.js)
  list(APPEND DISK_WEB_FILES ${_manifests} sw.js)
endmacro()
