# Builds the installer:
#   cmake -DWIXL=... -DMSIBUILD=... -DMSIINFO=... -DFAKETIME=... -DRACINE=<sources>
#         -DSOURCE=<wxs.in> -DVERSION=<x.y.z> -DDOSSIER=<work dir> -DSORTIE=<msi>
#         -DFICHIERS=<files> -P FaireMsi.cmake
# wixl takes file sources relative to where it runs: the files are gathered in
# DOSSIER first.
#
# Two builds of one commit give the same installer. What would differ is
# fixed: the files' times in the cabinet (the commit's time,
# cmake/Epoque.cmake); the database's creation and save times, which msitools
# takes from the clock and from nothing else, so its tools run under faketime
# at that time, with the clock stopped there (-f and a date without "@": a
# clock that ran on from it gave a second more to a build that took over a
# second); the product code, one per version; the package code, which
# wixl draws at random, set afterwards from the files' contents.
include(${CMAKE_CURRENT_LIST_DIR}/../Epoque.cmake)
vec_epoque(EPOQUE ${RACINE})
set(ENV{SOURCE_DATE_EPOCH} ${EPOQUE})
string(TIMESTAMP HEURE "%Y-%m-%d %H:%M:%S" UTC)

file(REMOVE_RECURSE ${DOSSIER})
file(MAKE_DIRECTORY ${DOSSIER})
file(COPY ${FICHIERS} DESTINATION ${DOSSIER})
set(EMPREINTES "vecteurs ${VERSION}")
foreach(F ${FICHIERS})
  get_filename_component(NOM ${F} NAME)
  execute_process(COMMAND touch -d @${EPOQUE} ${DOSSIER}/${NOM} RESULT_VARIABLE R)
  if(NOT R EQUAL 0)
    message(FATAL_ERROR "touch ${DOSSIER}/${NOM}: ${R}")
  endif()
  file(SHA256 ${F} H)
  string(APPEND EMPREINTES " ${NOM} ${H}")
endforeach()
# Any fixed namespace: the codes only need to be the same from one build to the next.
set(ESPACE f7b31e70-ff85-4e4e-a60c-9deaaea8e7e0)
string(UUID CODE_PRODUIT NAMESPACE ${ESPACE} NAME "vecteurs ${VERSION}" TYPE SHA1 UPPER)
string(UUID CODE_PAQUET NAMESPACE ${ESPACE} NAME "${EMPREINTES}" TYPE SHA1 UPPER)
set(PROJECT_VERSION ${VERSION})
configure_file(${SOURCE} ${DOSSIER}/vecteurs.wxs @ONLY)

function(lancer)
  execute_process(COMMAND env TZ=UTC ${FAKETIME} -f ${HEURE} ${ARGN}
                  WORKING_DIRECTORY ${DOSSIER} RESULT_VARIABLE R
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
# The summary as wixl wrote it, with the package code of these files.
# (Not through lancer: its arguments pass as a list, which would cut the
# template "x64;1033" in two.)
execute_process(COMMAND env TZ=UTC ${FAKETIME} -f ${HEURE} ${MSIBUILD} vecteurs.msi
                        -s "vecteurs ${VERSION}: vecprod and vecshow" "the vecteurs developers"
                        "x64;1033" "{${CODE_PAQUET}}"
                WORKING_DIRECTORY ${DOSSIER} RESULT_VARIABLE R ERROR_VARIABLE SORTIE_LANCEE)
if(NOT R EQUAL 0)
  message(FATAL_ERROR "msibuild -s: ${R}\n${SORTIE_LANCEE}")
endif()

get_filename_component(DOSSIER_SORTIE ${SORTIE} DIRECTORY)
file(MAKE_DIRECTORY ${DOSSIER_SORTIE})
file(COPY_FILE ${DOSSIER}/vecteurs.msi ${SORTIE})
