# Gives the bundle's data package an id made from its contents in place of the random one the
# packager writes at every link, so the same game builds the same thimble.js (and the service
# worker's version changes only when the game does). The page's preload cache keys on this id,
# so a changed data file still gets a new one.
# Usage: cmake -DJS=thimble.js -DDATA=thimble.data -P package_id.cmake
file(SHA256 "${DATA}" hash)
string(REGEX REPLACE "^(........)(....)(....)(....)(............).*" "\\1-\\2-\\3-\\4-\\5" id "${hash}")
file(READ "${JS}" js)
string(REGEX MATCHALL "\"package_uuid\":\"[0-9a-f-]+\"" found "${js}")
list(LENGTH found count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${JS}: expected one package_uuid to replace, found ${count}")
endif()
string(REGEX REPLACE "\"package_uuid\":\"[0-9a-f-]+\"" "\"package_uuid\":\"${id}\"" js "${js}")
file(WRITE "${JS}" "${js}")
