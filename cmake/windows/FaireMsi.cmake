# Builds the installer:
#   cmake -DWIXL=... -DMSIBUILD=... -DMSIINFO=... -DSOURCE=<wxs.in> -DVERSION=<x.y.z>
#         -DDOSSIER=<work dir> -DSORTIE=<msi> -DFICHIERS=<files> -P FaireMsi.cmake
# wixl takes file sources relative to where it runs: the files are gathered in
# DOSSIER first.
file(REMOVE_RECURSE ${DOSSIER})
file(MAKE_DIRECTORY ${DOSSIER})
file(COPY ${FICHIERS} DESTINATION ${DOSSIER})
set(PROJECT_VERSION ${VERSION})
configure_file(${SOURCE} ${DOSSIER}/vecteurs.wxs @ONLY)

function(lancer)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${DOSSIER} RESULT_VARIABLE R
                  OUTPUT_VARIABLE SORTIE_LANCEE ERROR_VARIABLE SORTIE_LANCEE)
  if(NOT R EQUAL 0)
    message(FATAL_ERROR "${ARGN}: ${R}\n${SORTIE_LANCEE}")
  endif()
endfunction()

lancer(${WIXL} -a x64 vecteurs.wxs -o vecteurs.msi)

# wixl does not take the Environment element: the PATH entry is a row of that
# table, added here. "=-*PATH": set at installation, removed at removal, in
# the machine's environment; "[INSTALLDIR];[~]" puts the folder before what
# the PATH holds there. Not after it ("[~];[INSTALLDIR]"): Wine's removal of
# the last entry leaves the ";" before it, one more at each cycle, where it
# takes a first entry away with its ";". The folder holds no program but ours,
# so coming first hides no other. The component is the programs', so the entry
# lives as long as they do.
file(WRITE ${DOSSIER}/Environment.idt
  "Environment\tName\tValue\tComponent_\r\n"
  "s72\tl255\tL255\ts72\r\n"
  "Environment\tEnvironment\r\n"
  "CHEMIN\t=-*PATH\t[INSTALLDIR];[~]\tProgrammes\r\n")
# The table is only read by its two standard actions, which wixl leaves out of
# the sequence: removed before the files go, written after they are in.
execute_process(COMMAND ${MSIINFO} export vecteurs.msi InstallExecuteSequence
                WORKING_DIRECTORY ${DOSSIER} RESULT_VARIABLE R OUTPUT_VARIABLE SEQUENCE)
if(NOT R EQUAL 0)
  message(FATAL_ERROR "msiinfo export vecteurs.msi InstallExecuteSequence: ${R}")
endif()
string(STRIP "${SEQUENCE}" SEQUENCE)
file(WRITE ${DOSSIER}/InstallExecuteSequence.idt "${SEQUENCE}\r\n"
  "RemoveEnvironmentStrings\t\t3300\r\n"
  "WriteEnvironmentStrings\t\t5200\r\n")
lancer(${MSIBUILD} vecteurs.msi -i Environment.idt -i InstallExecuteSequence.idt)

get_filename_component(DOSSIER_SORTIE ${SORTIE} DIRECTORY)
file(MAKE_DIRECTORY ${DOSSIER_SORTIE})
file(COPY_FILE ${DOSSIER}/vecteurs.msi ${SORTIE})
