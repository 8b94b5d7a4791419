# Writes SITE/service-worker.js from TEMPLATE: the list of the site's files and a version
# made from their names and contents, so that any change of the site is a new version.
# Usage: cmake -DSITE=folder -DTEMPLATE=service-worker.js.in -P web_service_worker.cmake
file(GLOB_RECURSE site_files LIST_DIRECTORIES false RELATIVE "${SITE}" "${SITE}/*")
list(REMOVE_ITEM site_files "service-worker.js")
list(SORT site_files)
set(contents "")
foreach(name IN LISTS site_files)
  file(SHA256 "${SITE}/${name}" hash)
  string(APPEND contents "${name} ${hash}\n")
endforeach()
string(SHA256 version "${contents}")
string(SUBSTRING "${version}" 0 16 SITE_VERSION)
list(TRANSFORM site_files PREPEND "\"")
list(TRANSFORM site_files APPEND "\"")
list(JOIN site_files ", " SITE_FILES)
configure_file("${TEMPLATE}" "${SITE}/service-worker.js" @ONLY)
