; The peer: the same install done by an NSIS installer with its default (zlib) compression.
; It copies the same files into the same plugins folder and writes the same three keys, and
; does not read the host program. bench/run.sh builds it with makensis and runs it silently as
;   peer.exe /S /D=<host folder>
; and, for start-up, without /S until its first page (the folder page) is up.
; Defines given by run.sh, from the shared facts: FILES (a file of one File line per plugin file),
; PLUGIN_EXE (the plugin's executable), REGISTER and SECTION (the register's file and section),
; PLUGIN_NAME and PLUGIN_TYPE (what the slot names),
; and OUTFILE.
Unicode true
Target amd64-unicode
Name "Zorvella GIF export Plugin (bench peer)"
OutFile "${OUTFILE}"
InstallDir "$TEMP\bench-peer"
RequestExecutionLevel user

Page directory
Page instfiles

Section
  SetOutPath "$INSTDIR\plugins"
  !include "${FILES}"
  WriteINIStr "$INSTDIR\${REGISTER}" "${SECTION}" plugin1_name "${PLUGIN_NAME}"
  WriteINIStr "$INSTDIR\${REGISTER}" "${SECTION}" plugin1_exe "$INSTDIR\plugins\${PLUGIN_EXE}"
  WriteINIStr "$INSTDIR\${REGISTER}" "${SECTION}" plugin1_type "${PLUGIN_TYPE}"
SectionEnd
