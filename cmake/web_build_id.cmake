# Run after a page is linked (cmake -DDIRECTORY=<page> -DWORKER=<service_worker.js> -P ...): the
# build's id, the first 16 hexadecimal digits of a SHA-256 of index.html, index.js and
# index.wasm as linked, is written in place of @TAMBOREL_BUILD@ in the page and its script, the
# page asks for its script as index.js?build=<id>, and the service worker is written beside
# them with the id and the SHA-256 of every file it keeps, so that it keeps one build whole. The
# page for opening from disk holds its script and its binary itself.
set(page ${DIRECTORY}/index.html)
set(script ${DIRECTORY}/index.js)
set(binary ${DIRECTORY}/index.wasm)
set(hashes "")
foreach(file ${page} ${script} ${binary})
    if(EXISTS ${file})
        file(SHA256 ${file} hash)
        string(APPEND hashes ${hash})
    endif()
endforeach()
string(SHA256 id "${hashes}")
string(SUBSTRING ${id} 0 16 id)

if(EXISTS ${script})
    file(READ ${script} text)
    string(REPLACE "@TAMBOREL_BUILD@" "${id}" text "${text}")
    file(WRITE ${script} "${text}")
endif()
file(READ ${page} text)
string(REPLACE "@TAMBOREL_BUILD@" "${id}" text "${text}")
string(REPLACE "src=\"index.js\"" "src=\"index.js?build=${id}\"" text "${text}")
file(WRITE ${page} "${text}")

set(digests "")
foreach(name index.html index.js index.wasm tamborel.svg manifest.webmanifest)
    if(EXISTS ${DIRECTORY}/${name})
        file(SHA256 ${DIRECTORY}/${name} hash)
        string(APPEND digests "  '${name}': '${hash}',\n")
    endif()
endforeach()
file(READ ${WORKER} text)
string(REPLACE "@TAMBOREL_BUILD@" "${id}" text "${text}")
string(REPLACE "@TAMBOREL_DIGESTS@" "{\n${digests}}" text "${text}")
file(WRITE ${DIRECTORY}/service_worker.js "${text}")
