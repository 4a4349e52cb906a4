<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" sourcelanguage="en">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About Braidwell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velmora Software</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright © 2026</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Provided as is, without warranty of any kind.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Braidwell Version %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCellListCtrl</name>
    <message>
        <source>There are no items to show in this view.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CInterleaveWriter</name>
    <message>
        <source>the file is shorter than it was</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t read %1 - %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t write %1 - %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t allocate memory - Err #001L</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t allocate memory - Err #001R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t allocate memory - Err #001N</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t join %1 - its left half %2 no longer exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t join %1 - its right half %2 no longer exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t join %1 - its left half %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t join %1 - its right half %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sources of %1 no longer match each other.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Problem creating the New File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t join %1 - %2 %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t join %1 - %2 no longer exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t join %1 - %2 changed while it was read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t split %1 - it %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t split %1 - it has %2 channels now, not the %3 it was listed with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t split %1 - it no longer exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t split %1 - it changed while it was read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t split %1 - another file took the name %2 while it was written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t split %1 - %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t split %1 - its monos were removed again, as the record of their names stays</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMainDlg</name>
    <message>
        <source>Braidwell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convention</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Example</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pct</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add source files...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the destination folder...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Naming Conventions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Job list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Required:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>----  bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interleave multiple mono sound files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  (undefined)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 file left out of the list: it would make the same stereo file as another file in it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 files left out of the list: each would make the same stereo file as another file in it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Minimize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Braidwell...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename new sound file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WAV Files (*.wav)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write float sources as 24-bit PCM with TPDF dither.
It can be chosen while the list holds a float pair or set that can be joined.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Process</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add source files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+A</source>
        <comment>Add source files</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the destination folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+D</source>
        <comment>Choose the destination folder</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Con&amp;vert IEEE Floating Point to PCM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cance&amp;l</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+C</source>
        <comment>Clear all</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+S</source>
        <comment>Settings</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destination folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Required: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMultiFileDialog</name>
    <message>
        <source>Audio Files (*.wav)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MRU folders:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MRU folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 no longer exists. It is taken off the list.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>COverwriteDlg</name>
    <message>
        <source>Warning!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Already exists!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overwrite this file?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Rename...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes To &amp;All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No To A&amp;ll</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSelectFolderDialog</name>
    <message>
        <source>Select folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder name</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSettingsDlg</name>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time code, iXML, tags and cue points of each pair&apos;s left half,
and the valid bits of its samples. Off: the plain 44-byte header.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip &amp;Transparency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Keep the recordings&apos; metadata</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How much of the list shows through the edge of a file&apos;s card; its text is always on an opaque card.
100: no cards.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSoundFile</name>
    <message>
        <source>No file name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File already open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 could not be opened - %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CUrlLabel</name>
    <message>
        <source>Unable to open hyperlink:

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no application associated
with the given filename extension.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLineText</name>
    <message>
        <source>Pending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pending, exists: would ask</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pending, exists: would replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source invalid: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refused: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>: the unfinished %1 was discarded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace existing files without asking.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print neither the list nor progress.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PATH...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;; put -- before paths that begin with &quot;-&quot; (braidwell-cli -d FOLDER -- &quot;%1&quot;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no destination folder: give one with -d FOLDER (see --help)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the 44-byte header alone: no metadata of the recordings, no valid bits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    %1  %2  %3 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find files by these naming conventions only, a comma-separated list of %1 (all of them unless given).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown naming convention in &quot;%1&quot;; the conventions are %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List the pairs and sets and the sizes; write nothing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--conventions names no naming convention; the conventions are %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write IEEE float sources as 24-bit PCM, with TPDF dither; PCM sources are written as they are.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>removed 1 unfinished file left by an earlier run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>removed %1 unfinished files left by an earlier run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not told by the file system</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Required:  %1 bytes
Available: %2
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>would remove 1 unfinished file left by an earlier run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>would remove %1 unfinished files left by an earlier run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exists: would keep</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 more file was not written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 more files were not written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep existing files without asking, and write the others.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--yes replaces existing files and --skip-existing keeps them: give one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no takes in %1: none of its files is named as a naming convention in force names them (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the joined and split files into &lt;folder&gt;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Joins split mono WAV files (Name L.wav + Name R.wav, or Name.L.wav + Name.R.wav)
into interleaved stereo WAV files (Name.wav), and surround stems (Name.C.wav,
Name.LFE.wav, ...) or recorder tracks (Name_1.wav, Name_Tr1.wav, ...) into one
file of as many channels. A file of several channels named by itself is split
into mono files named so that they join again (Name.L.wav + Name.R.wav,
Name.C.wav, ..., or Name_1.wav, ...).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Any file of each pair or set, or folders of them; a file of several channels, to split it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no path: name the WAV files or folders to join, or the files to split (see --help)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>: the unfinished monos of %1 were discarded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write to standard output: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write to standard output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the destination %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pending, exists: would keep %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>removed 1 mono of an unfinished split left by an earlier run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>would remove 1 mono of an unfinished split left by an earlier run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>removed %1 monos of an unfinished split left by an earlier run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>would remove %1 monos of an unfinished split left by an earlier run</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConsoleView</name>
    <message>
        <source>Processed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processed as %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 already exists!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New name for %1: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 already exists. Replace it? [y/N]: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not written: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>braidwell-cli: %1 Kept: use --yes to replace existing files, --skip-existing to keep them without this message.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Overwrite this file? [y]es, [a]ll, [n]o, [k]eep all, [r]ename, [c]ancel: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DropIntakeText</name>
    <message>
        <source>does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>leads to %1, which does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is not a WAV file, a folder or a link to one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot be read: its name is not valid UTF-8; rename it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is not a file but a pipe, a socket or a device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot be found: the system cannot name the working folder (%1); give the full path</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileCards</name>
    <message>
        <source>PCM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IEEE Floating Point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;td&gt;&lt;center&gt;&lt;h2&gt;Source Files&lt;/h2&gt;&lt;/center&gt;&lt;br&gt;&lt;hr color=green&gt;&lt;br&gt;
&lt;b&gt;Invalid convention!&lt;/b&gt;

No matching files found.&lt;/td&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;i&gt;(none found)&lt;/i&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;td&gt;&lt;center&gt;&lt;h3&gt;New file list&lt;/h3&gt;&lt;/center&gt;&lt;br&gt;&lt;hr color=green&gt;&lt;br&gt;Place over a file name for details.&lt;/td&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source invalid: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 (%3 bytes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample Rate: %1 Hz&lt;br&gt;Resolution: %2 bit %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample Rate: left %1 Hz, right %2 Hz&lt;br&gt;Resolution: left %3 bit %4, right %5 bit %6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;td&gt;&lt;center&gt;&lt;h2&gt;Source Files&lt;/h2&gt;&lt;/center&gt;&lt;br&gt;&lt;hr color=green&gt;&lt;br&gt;
  Left: %1 
Right: %2&lt;br&gt;
%3&lt;/td&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;i&gt;(none)&lt;/i&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;td&gt;&lt;center&gt;&lt;h2&gt;Source Files&lt;/h2&gt;&lt;/center&gt;&lt;br&gt;&lt;hr color=green&gt;&lt;br&gt;
%1&lt;br&gt;
%2&lt;/td&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;td&gt;&lt;center&gt;&lt;h2&gt;Source File&lt;/h2&gt;&lt;/center&gt;&lt;br&gt;&lt;hr color=green&gt;&lt;br&gt;
%1: %2 channels&lt;br&gt;
Split into:
%3&lt;br&gt;
%4&lt;/td&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;td&gt;&lt;center&gt;&lt;h2&gt;Source Files&lt;/h2&gt;&lt;/center&gt;&lt;br&gt;&lt;hr color=green&gt;&lt;br&gt;
  Left: %1 
Right: %2&lt;br&gt;
%3&lt;/center&gt;&lt;br&gt;&lt;hr color=green&gt;&lt;br&gt;&lt;b&gt;Data size mismatch!&lt;/b&gt;

  Left: %4 bytes
Right: %5 bytes

The data will be extended to make them equal!&lt;/td&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InvalidReasonText</name>
    <message>
        <source> and </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>left half is ambiguous: both %1 exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>right half is ambiguous: both %1 exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>neither %1 nor %2 found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>left half %1 not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>right half %1 not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>left half %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>right half %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sample rates differ (left %1 Hz, right %2 Hz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bits per sample differ (left %1, right %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sample formats differ (left %1, right %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sample rate %1 Hz is too high for a WAV header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>left half: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>right half: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starts %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starts %1 (%2 fps drop-frame)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starts %1 (%2 fps)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scene %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a member is ambiguous: both %1 exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 not found: a surround set needs its left and right stems</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 and %2 would play at the same speaker position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sample rates differ (%1 %2 Hz, %3 %4 Hz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bits per sample differ (%1 %2, %3 %4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sample formats differ (%1 %2, %3 %4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lengths differ (%1 %2 samples, %3 %4 samples)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sample %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>time references differ (%1 starts at %2, %3 at %4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 channels of these samples do not fit a WAV header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name fits only naming conventions that are turned off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Track %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: its %2 chunk differs from the one kept (%3) and is not kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>left half</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>right half</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name fits no naming convention in force (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a recorder&apos;s dual-level safety copy of track %1, not a track of its take</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a recorder&apos;s stereo file of tracks %1 and %2, not a track of its take</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>named like a recorder&apos;s track, but no other track of its take was found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>named like a recorder&apos;s tracks, but nothing shows they are one recording: no iXML names them one take, and no two share format, length and start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no naming convention in force names its %1 channels as mono files that join again (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>left out: %1: no stem of that name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>named by the %1 convention, which is not in force</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobList</name>
    <message>
        <source>%1: left out, its output %2 is already the output of %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>Braidwell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go on with the rest of the list, or stop the run?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop the run and close?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Go On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NamingConvention</name>
    <message>
        <source>Example.L.Wav, Example.R.Wav</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Example L.Wav, Example R.Wav</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>T01_1.WAV, T01_2.WAV, T01_3.WAV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S01-T001_Tr1.wav, S01-T001_Tr2.wav</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mix.C.wav or Mix C.wav; L, R, C, LFE, Ls, Rs, Lss, Rss, Lsr, Rsr, S, Cs, Lc, Rc</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OutputFile</name>
    <message>
        <source>Couldn&apos;t remove the hidden file %1 - %2; the next run into that folder removes it</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProcessingRun</name>
    <message>
        <source>Couldn&apos;t write %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 already exists!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 changed since it was listed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>left half changed since it was listed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>right half changed since it was listed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>left half padded with %1 of silence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>right half padded with %1 of silence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>another mono of this file is written there</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 written as %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>another program wrote %1 meanwhile; it was replaced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kept the existing %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wrote %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RowResultText</name>
    <message>
        <source>1 sample clipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 samples clipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an existing file was kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the run was stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RunPlan</name>
    <message>
        <source>it is the source file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is the left half of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is the right half of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not written: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The destination folder does not exist:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The destination %1 is not a folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The destination folder is on a read-only file system:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You may not create files in the destination folder:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There&apos;s not enough disk space on the destination drive
<byte value="xd"/> - it only has %1 bytes available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The files take %1 bytes there, in blocks of %2 bytes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is track %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is the %1 stem of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 GB (%2 bytes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it would hold %1; the destination&apos;s file system (%2) holds files up to %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The destination drive can take only %1 more files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The run makes %1 files there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The destination drive can take only 1 more file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The run makes 1 file there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an earlier row of this run writes it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file there is no mono of %1 at its rate and length; kept, it would leave the set incomplete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its name is %1 bytes long; the destination&apos;s file system takes names of up to %2 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it needs %1 files open at once; the system lets this program open %2 (ulimit -n)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No file can be created in the destination folder (%1):
%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RunResults</name>
    <message>
        <source>Source invalid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last run: processed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last run: processed, written as %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last run: failed - %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last run: cancelled while it was written</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n written</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cancelled</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n not written</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n invalid</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Not written: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last run: not written - %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n kept</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n padded</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n clipped</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SelectFolderDialog</name>
    <message>
        <source>Invalid Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This path does not exist. Do you want to create it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not create folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The destination must be a folder, and this is a file:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SourceFile</name>
    <message>
        <source>not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SplitRecord</name>
    <message>
        <source>the record of its monos %1 could not be written: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StartText</name>
    <message>
        <source>Joins split mono WAV files into interleaved stereo WAV files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Displays help on commandline options.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WAV files or folders to add to the list, as if dropped on the window.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[PATH...]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>braidwell: the window needs a display, and %1.
To join files without one, use braidwell-cli (see braidwell-cli --help).
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none could be opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none is set (DISPLAY and WAYLAND_DISPLAY are empty)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WaveInfoText</name>
    <message>
        <source>IEEE float</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>format 0x%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is not a readable WAV file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot be read: permission denied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is not a WAV file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is a big-endian (RIFX) WAV file, which cannot be joined</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>has no audio data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is RF64 without a usable ds64 chunk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is not mono (%1 channels)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is extensible without a known sub-format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is in compressed %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>has sample rate 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>has %1-bit %2 samples in %3-byte frames</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>data size missing in its header, %1 bytes recovered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its %1 chunk of %2 bytes is too large to keep</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its %1 chunk of %2 bytes is cut short by the end of the file, and not kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its %1 chunk of %2 bytes is too short to be one, and not kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>data chunk claims %1, the file holds %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>has one channel: there is nothing to split</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is nested more than %1 levels deep</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>has an element of more than %1 attributes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its iXML chunk %1: nothing in it is read, and an output that keeps it keeps it as it stands</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
