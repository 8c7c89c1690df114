# cmake -DSRC=... -DDEST=... -DTITLE_TUNE=... -P stage-data.cmake
#
# Copies the source data folder SRC to DEST as the game reads it: the same
# files, with the title tune (kept in the source as Music/title.mid) under the
# name the game opens, TITLE_TUNE.
file(REMOVE_RECURSE "${DEST}")
file(COPY "${SRC}/" DESTINATION "${DEST}" PATTERN title.mid EXCLUDE)
file(COPY_FILE "${SRC}/Music/title.mid" "${DEST}/Music/${TITLE_TUNE}")
