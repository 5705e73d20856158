# `cmake --build <build> --target uninstall` takes away what the last
# `cmake --install` of this build put in place, and nothing else: the files it
# installed and the folders it had to make, once they are empty. The record is
# the build's own (vecteurs-installation.txt), written only by a real install:
# cpack installs into its own staging folder through the same rules and
# rewrites CMake's install_manifest.txt with the package's /usr paths, which
# the record never takes.
#   vec_installation_debut(<folder>...)  before the first install rule: the
#                                        folders, relative to the prefix, that
#                                        the install may have to make
#   vec_installation_fin()               after the last install rule
set(VEC_RELEVE_INSTALLATION ${CMAKE_BINARY_DIR}/vecteurs-installation.txt)

function(vec_installation_debut)
  set(candidats)
  foreach(dossier ${ARGN})
    while(NOT dossier STREQUAL "" AND NOT dossier STREQUAL ".")
      list(APPEND candidats ${dossier})
      get_filename_component(dossier ${dossier} DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES candidats)
  # The folders missing before the install are the ones it makes. Those that
  # the previous install into the same place made, and that are still there,
  # stay its own.
  install(CODE "
    set(VEC_RELEVE [[${VEC_RELEVE_INSTALLATION}]])
    set(VEC_DOSSIERS_FAITS)
    set(VEC_DOSSIERS_ANCIENS)
    if(DEFINED CMAKE_SCRIPT_MODE_FILE AND EXISTS \"\${VEC_RELEVE}\")
      file(STRINGS \"\${VEC_RELEVE}\" VEC_DOSSIERS_ANCIENS REGEX \"^dir \")
      list(TRANSFORM VEC_DOSSIERS_ANCIENS REPLACE \"^dir \" \"\")
    endif()
    foreach(VEC_D ${candidats})
      set(VEC_D \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${VEC_D}\")
      list(FIND VEC_DOSSIERS_ANCIENS \"\${VEC_D}\" VEC_I)
      if(NOT IS_DIRECTORY \"\${VEC_D}\" OR VEC_I GREATER -1)
        list(APPEND VEC_DOSSIERS_FAITS \"\${VEC_D}\")
      endif()
    endforeach()
  ")
endfunction()

function(vec_installation_fin)
  # CMAKE_SCRIPT_MODE_FILE: `cmake --install` and the install target run the
  # rules as a script; cpack runs them from within itself.
  install(CODE [[
    if(DEFINED CMAKE_SCRIPT_MODE_FILE)
      set(VEC_LIGNES)
      foreach(VEC_F ${CMAKE_INSTALL_MANIFEST_FILES})
        string(APPEND VEC_LIGNES "file $ENV{DESTDIR}${VEC_F}\n")
      endforeach()
      # the deepest first, so that each is empty when its turn comes
      list(SORT VEC_DOSSIERS_FAITS ORDER DESCENDING)
      foreach(VEC_D ${VEC_DOSSIERS_FAITS})
        string(APPEND VEC_LIGNES "dir ${VEC_D}\n")
      endforeach()
      file(WRITE "${VEC_RELEVE}" "${VEC_LIGNES}")
    endif()
  ]])
  add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DRELEVE=${VEC_RELEVE_INSTALLATION}
            -P ${CMAKE_SOURCE_DIR}/cmake/Desinstaller.cmake
    VERBATIM)
endfunction()
