; The peer: the same install done by an NSIS installer with its default (zlib) compression.
; It copies the same two files into the same plugins folder and writes the same three keys, and
; does not read the host program. bench/run.sh builds it with makensis and runs it silently as
;   peer.exe /S /D=<host folder>
; and, for start-up, without /S until its first page (the folder page) is up.
; Defines given by run.sh: SOURCE (folder of the two plugin files), OUTFILE.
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
  File "${SOURCE}/Kelvarix.exe"
  File "${SOURCE}/Dunmerrow.html"
  WriteINIStr "$INSTDIR\plugins.ini" plugins plugin1_name "Sarnovel export"
  WriteINIStr "$INSTDIR\plugins.ini" plugins plugin1_exe "$INSTDIR\plugins\Kelvarix.exe"
  WriteINIStr "$INSTDIR\plugins.ini" plugins plugin1_type export
SectionEnd
