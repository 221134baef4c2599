# The application's data folder: everything the program reads from disk at run time (the agreement
# text, the notification sound) lies in one folder, share/<application id>, beside the program's
# bin folder. The build tree mirrors it: the same files are copied into
# <build>/share/<application id>, which is ".." + share/<application id> seen from the program in
# <build>/app, so the program finds its data by one rule whether it runs installed or from the build.
set(VELMORA_APPLICATION_ID zeltoimagecompressor)
set(VELMORA_APPLICATION_DATA_DIR share/${VELMORA_APPLICATION_ID})

# velmora_application_data(FILES <files...> [DESTINATION <sub-folder>]): installs the files into the
# data folder (or its sub-folder) and copies them into the build tree's data folder.
function(velmora_application_data)
  cmake_parse_arguments(ARG "" "DESTINATION" "FILES" ${ARGN})
  set(folder ${VELMORA_APPLICATION_DATA_DIR})
  if(ARG_DESTINATION)
    string(APPEND folder /${ARG_DESTINATION})
  endif()
  install(FILES ${ARG_FILES} DESTINATION ${folder})
  foreach(file ${ARG_FILES})
    get_filename_component(name ${file} NAME)
    configure_file(${file} ${PROJECT_BINARY_DIR}/${folder}/${name} COPYONLY)
  endforeach()
endfunction()
