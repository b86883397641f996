cmake_minimum_required(VERSION 3.20)  # globbing does not follow links

# The first and the last step of a test run (cmake -P):
#   -DMODE=record|compare -DPROGRAM_PREFIX=folder -DTEST_PREFIX=folder -DSTATE=file
# record writes into STATE a fingerprint of the program's prefix (the
# contents of its registry files; the name, size and time of every file and
# folder of its users' folders, links not followed: application data,
# temporary files) and
# the list of what the test prefix's temporary folders hold. compare fails
# when the program's prefix differs from its fingerprint, or when the test
# prefix's temporary folders hold something new (a test that did not remove
# what it made), or when the test prefix's documents are the Linux home's
# (Wine links them there), which the program's prefix shows as well.

function(program_prefix_fingerprint out)
  set(lines)
  foreach(name system.reg user.reg userdef.reg)
    set(file ${PROGRAM_PREFIX}/${name})
    if(EXISTS ${file})
      file(SHA256 ${file} hash)
      list(APPEND lines "${name} ${hash}")
    else()
      list(APPEND lines "${name} absent")
    endif()
  endforeach()
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${PROGRAM_PREFIX}
       ${PROGRAM_PREFIX}/drive_c/users/*)
  list(SORT entries)
  foreach(entry ${entries})
    set(path ${PROGRAM_PREFIX}/${entry})
    file(TIMESTAMP ${path} time "%Y-%m-%d %H:%M:%S" UTC)
    if(IS_DIRECTORY ${path})
      list(APPEND lines "${entry}/ ${time}")
    else()
      file(SIZE ${path} size)
      list(APPEND lines "${entry} ${size} ${time}")
    endif()
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

function(test_temporary_files out)
  file(GLOB entries LIST_DIRECTORIES true
       ${TEST_PREFIX}/drive_c/users/*/AppData/Local/Temp/*
       ${TEST_PREFIX}/drive_c/users/*/Temp/*)
  set(names)
  foreach(entry ${entries})
    file(REAL_PATH ${entry} real)
    list(APPEND names ${real})
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(SORT names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# Wine writes the registry files when the prefix's wine server ends: a Wine
# process of the run that went into the program's prefix is seen only then.
if(MODE STREQUAL "compare" AND EXISTS ${PROGRAM_PREFIX})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${PROGRAM_PREFIX} wineserver -w
                  TIMEOUT 60 RESULT_VARIABLE waited)
  if(NOT waited EQUAL 0)
    message(FATAL_ERROR "Wine still runs in the program's prefix ${PROGRAM_PREFIX}: a test that "
                        "went there, or the program itself, which must not run beside the tests")
  endif()
endif()

program_prefix_fingerprint(fingerprint)
test_temporary_files(temporary)

if(MODE STREQUAL "record")
  file(WRITE ${STATE} "")
  foreach(line ${fingerprint})
    file(APPEND ${STATE} "program ${line}\n")
  endforeach()
  foreach(name ${temporary})
    file(APPEND ${STATE} "temporary ${name}\n")
  endforeach()
  return()
endif()

if(NOT MODE STREQUAL "compare" OR NOT EXISTS ${STATE})
  message(FATAL_ERROR "prefix_check: MODE=compare needs the STATE a record step wrote")
endif()
file(STRINGS ${STATE} recorded_program REGEX "^program ")
file(STRINGS ${STATE} recorded_temporary REGEX "^temporary ")
list(TRANSFORM recorded_program REPLACE "^program " "")
list(TRANSFORM recorded_temporary REPLACE "^temporary " "")

set(failed FALSE)
set(changed ${fingerprint})
set(gone ${recorded_program})
if(recorded_program)
  list(REMOVE_ITEM changed ${recorded_program})
endif()
if(fingerprint)
  list(REMOVE_ITEM gone ${fingerprint})
endif()
if(changed OR gone)
  set(failed TRUE)
  message("The test run changed the program's prefix ${PROGRAM_PREFIX}:")
  foreach(line ${gone})
    message("  before: ${line}")
  endforeach()
  foreach(line ${changed})
    message("  after:  ${line}")
  endforeach()
endif()

set(left ${temporary})
if(recorded_temporary)
  list(REMOVE_ITEM left ${recorded_temporary})
endif()
if(left)
  set(failed TRUE)
  message("The test run left these in the test prefix's temporary folder:")
  foreach(name ${left})
    message("  ${name}")
  endforeach()
endif()

file(GLOB documents LIST_DIRECTORIES true ${TEST_PREFIX}/drive_c/users/*/Documents)
foreach(folder ${documents})
  if(IS_SYMLINK ${folder})
    set(failed TRUE)
    message("The tests' documents are not their own: ${folder} is a link.")
  endif()
endforeach()

if(failed)
  message(FATAL_ERROR "prefix check failed")
endif()
message("The program's prefix is unchanged; the tests left no temporary files behind.")
