<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About Vantorel</source>
        <translation>About Vantorel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Licence notices</source>
        <translation>Licence notices</translation>
    </message>
    <message>
        <source>&amp;Vantorel</source>
        <translation>&amp;Vantorel</translation>
    </message>
    <message>
        <source>&amp;Tessera</source>
        <translation>&amp;Tessera</translation>
    </message>
    <message>
        <source>&amp;Png Lib</source>
        <translation>&amp;Png Lib</translation>
    </message>
    <message>
        <source>&amp;ZLib</source>
        <translation>&amp;ZLib</translation>
    </message>
    <message>
        <source>lib&amp;deflate</source>
        <translation>lib&amp;deflate</translation>
    </message>
    <message>
        <source>&amp;Qt</source>
        <translation>&amp;Qt</translation>
    </message>
    <message>
        <source>Based on Tessera, the GIF to PNG conversion core</source>
        <translation>Based on Tessera, the GIF to PNG conversion core</translation>
    </message>
    <message>
        <source>Show the licence notice of %1</source>
        <translation>Show the licence notice of %1</translation>
    </message>
    <message>
        <source>Licence Notice of %1</source>
        <translation>Licence Notice of %1</translation>
    </message>
    <message>
        <source>z&amp;opfli</source>
        <translation>z&amp;opfli</translation>
    </message>
</context>
<context>
    <name>CConvertDialog</name>
    <message>
        <source>GIF to PNG</source>
        <translation>GIF to PNG</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>&amp;Files</source>
        <translation>&amp;Files</translation>
    </message>
    <message>
        <source>Create &amp;Interlaced PNG file</source>
        <translation>Create &amp;Interlaced PNG file</translation>
    </message>
    <message>
        <source>Write histo&amp;gram information</source>
        <translation>Write histo&amp;gram information</translation>
    </message>
    <message>
        <source>Write &amp;Software Chunk</source>
        <translation>Write &amp;Software Chunk</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Show &amp;Output</source>
        <translation>Show &amp;Output</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>Finished in %1</source>
        <translation>Finished in %1</translation>
    </message>
    <message>
        <source>About %1 left</source>
        <translation>About %1 left</translation>
    </message>
    <message>
        <source>Finished in %1: %2 from %3</source>
        <translation>Finished in %1: %2 from %3</translation>
    </message>
    <message>
        <source>%1 from %2</source>
        <translation>%1 from %2</translation>
    </message>
    <message numerus="yes">
        <source>%Ln bytes</source>
        <translation>
            <numerusform>%Ln byte</numerusform>
            <numerusform>%Ln bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 kB</source>
        <translation>%1 kB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 TB</source>
        <translation>%1 TB</translation>
    </message>
    <message numerus="yes">
        <source>Batch: %1 of %Ln files</source>
        <translation>
            <numerusform>Batch: %1 of %Ln file</numerusform>
            <numerusform>Batch: %1 of %Ln files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files processed.</source>
        <translation>
            <numerusform>%Ln file processed.</numerusform>
            <numerusform>%Ln files processed.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files failed.</source>
        <translation>
            <numerusform>%Ln file failed.</numerusform>
            <numerusform>%Ln files failed.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files in queue.</source>
        <translation>
            <numerusform>%Ln file in queue.</numerusform>
            <numerusform>%Ln files in queue.</numerusform>
        </translation>
    </message>
    <message>
        <source>Choose GIF files to convert (Ctrl+O)</source>
        <translation>Choose GIF files to convert (Ctrl+O)</translation>
    </message>
    <message>
        <source>Write interlaced (Adam7) PNG files, which a viewer can show coarse first</source>
        <translation>Write interlaced (Adam7) PNG files, which a viewer can show coarse first</translation>
    </message>
    <message>
        <source>Move each GIF file to the trash once all its images are converted</source>
        <translation>Move each GIF file to the trash once all its images are converted</translation>
    </message>
    <message>
        <source>Write how often each palette colour is used (the hIST chunk)</source>
        <translation>Write how often each palette colour is used (the hIST chunk)</translation>
    </message>
    <message>
        <source>Name Vantorel in a Software text chunk of each PNG file</source>
        <translation>Name Vantorel in a Software text chunk of each PNG file</translation>
    </message>
    <message>
        <source>Show the latest output in the file manager</source>
        <translation>Show the latest output in the file manager</translation>
    </message>
    <message>
        <source>Open the help page (F1)</source>
        <translation>Open the help page (F1)</translation>
    </message>
    <message>
        <source>Version, credits and licence notices</source>
        <translation>Version, credits and licence notices</translation>
    </message>
    <message>
        <source>Progress of the file in hand</source>
        <translation>Progress of the file in hand</translation>
    </message>
    <message>
        <source>What the converter is doing</source>
        <translation>What the converter is doing</translation>
    </message>
    <message>
        <source>Show the files that failed, and why</source>
        <translation>Show the files that failed, and why</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>GIF Files (*.gif *.GIF *.Gif)</source>
        <translation>GIF Files (*.gif *.GIF *.Gif)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>All Files (*)</translation>
    </message>
    <message numerus="yes">
        <source>... and %Ln more (a batch keeps the first %1 failed files with their reasons)</source>
        <translation>
            <numerusform>... and %Ln more (a batch keeps the first %1 failed files with their reasons)</numerusform>
            <numerusform>... and %Ln more (a batch keeps the first %1 failed files with their reasons)</numerusform>
        </translation>
    </message>
    <message>
        <source>Files That Failed</source>
        <translation>Files That Failed</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files converted.</source>
        <translation>
            <numerusform>%Ln file converted.</numerusform>
            <numerusform>%Ln files converted.</numerusform>
        </translation>
    </message>
    <message>
        <source>Show Failed Files</source>
        <translation>Show Failed Files</translation>
    </message>
    <message>
        <source>Show Window</source>
        <translation>Show Window</translation>
    </message>
    <message>
        <source>Conversion finished, with failures</source>
        <translation>Conversion finished, with failures</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Conversion finished</translation>
    </message>
    <message>
        <source>A&amp;nimated GIF:</source>
        <translation>A&amp;nimated GIF:</translation>
    </message>
    <message>
        <source>How a GIF of two or more images is written</source>
        <translation>How a GIF of two or more images is written</translation>
    </message>
    <message>
        <source>As stored</source>
        <translation>As stored</translation>
    </message>
    <message>
        <source>Whole frames</source>
        <translation>Whole frames</translation>
    </message>
    <message>
        <source>Animated PNG</source>
        <translation>Animated PNG</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files recovered.</source>
        <translation>
            <numerusform>%Ln file recovered.</numerusform>
            <numerusform>%Ln files recovered.</numerusform>
        </translation>
    </message>
    <message>
        <source>One PNG per image, as the GIF stores it: x.png, x.p01, x.p02, ...</source>
        <translation>One PNG per image, as the GIF stores it: x.png, x.p01, x.p02, ...</translation>
    </message>
    <message>
        <source>One PNG per frame, whole, as a browser shows it: x-001.png, x-002.png, ...</source>
        <translation>One PNG per frame, whole, as a browser shows it: x-001.png, x-002.png, ...</translation>
    </message>
    <message>
        <source>One animated PNG that plays as the GIF does: x.png</source>
        <translation>One animated PNG that plays as the GIF does: x.png</translation>
    </message>
    <message>
        <source>Show the damaged files and what could not be read</source>
        <translation>Show the damaged files and what could not be read</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files are still waiting, and a folder is still being searched for more.</source>
        <translation>
            <numerusform>%Ln file is still waiting, and a folder is still being searched for more.</numerusform>
            <numerusform>%Ln files are still waiting, and a folder is still being searched for more.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files are still waiting.</source>
        <translation>
            <numerusform>%Ln file is still waiting.</numerusform>
            <numerusform>%Ln files are still waiting.</numerusform>
        </translation>
    </message>
    <message>
        <source>Stop converting and close the window? The file being converted is finished first; the files waiting are not converted.</source>
        <translation>Stop converting and close the window? The file being converted is finished first; the files waiting are not converted.</translation>
    </message>
    <message>
        <source>&amp;Keep Converting</source>
        <translation>&amp;Keep Converting</translation>
    </message>
    <message>
        <source>&amp;Stop and Close</source>
        <translation>&amp;Stop and Close</translation>
    </message>
    <message numerus="yes">
        <source>... and %Ln more (a batch keeps the first %1 recovered files with their reasons)</source>
        <translation>
            <numerusform>... and %Ln more (a batch keeps the first %1 recovered files with their reasons)</numerusform>
            <numerusform>... and %Ln more (a batch keeps the first %1 recovered files with their reasons)</numerusform>
        </translation>
    </message>
    <message>
        <source>Recovered Files</source>
        <translation>Recovered Files</translation>
    </message>
    <message>
        <source>Show Recovered Files</source>
        <translation>Show Recovered Files</translation>
    </message>
    <message>
        <source>&amp;Make files as small as possible (slower)</source>
        <translation>&amp;Make files as small as possible (slower)</translation>
    </message>
    <message>
        <source>Search for the smallest PNG files with the same picture and chunks; converting takes much longer</source>
        <translation>Search for the smallest PNG files with the same picture and chunks; converting takes much longer</translation>
    </message>
    <message>
        <source>Move source GIF to the &amp;trash</source>
        <translation>Move source GIF to the &amp;trash</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Sa&amp;ve to:</source>
        <translation>Sa&amp;ve to:</translation>
    </message>
    <message>
        <source>Beside each GIF</source>
        <translation>Beside each GIF</translation>
    </message>
    <message>
        <source>&amp;Choose...</source>
        <translation>&amp;Choose...</translation>
    </message>
    <message>
        <source>&amp;Keep the folders of a dropped tree</source>
        <translation>&amp;Keep the folders of a dropped tree</translation>
    </message>
    <message>
        <source>If an output e&amp;xists:</source>
        <translation>If an output e&amp;xists:</translation>
    </message>
    <message>
        <source>Replace (default)</source>
        <translation>Replace (default)</translation>
    </message>
    <message>
        <source>Skip the GIF</source>
        <translation>Skip the GIF</translation>
    </message>
    <message>
        <source>Fol&amp;der</source>
        <translation>Fol&amp;der</translation>
    </message>
    <message>
        <source>Sto&amp;p</source>
        <translation>Sto&amp;p</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files skipped.</source>
        <translation>
            <numerusform>%Ln file skipped.</numerusform>
            <numerusform>%Ln files skipped.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;With Its Sub-folders...</source>
        <translation>&amp;With Its Sub-folders...</translation>
    </message>
    <message>
        <source>&amp;Only Its Own Files...</source>
        <translation>&amp;Only Its Own Files...</translation>
    </message>
    <message>
        <source>The GIF files of the folder and of every folder in it</source>
        <translation>The GIF files of the folder and of every folder in it</translation>
    </message>
    <message>
        <source>The GIF files of the folder itself, not of the folders in it</source>
        <translation>The GIF files of the folder itself, not of the folders in it</translation>
    </message>
    <message>
        <source>Choose a folder whose GIF files are converted, with or without its sub-folders</source>
        <translation>Choose a folder whose GIF files are converted, with or without its sub-folders</translation>
    </message>
    <message>
        <source>Where the PNG files go: beside each GIF file, or into the chosen folder</source>
        <translation>Where the PNG files go: beside each GIF file, or into the chosen folder</translation>
    </message>
    <message>
        <source>Choose the folder the PNG files go to</source>
        <translation>Choose the folder the PNG files go to</translation>
    </message>
    <message>
        <source>In the chosen folder, a dropped folder keeps its name and its sub-folders, so that two folders never mix</source>
        <translation>In the chosen folder, a dropped folder keeps its name and its sub-folders, so that two folders never mix</translation>
    </message>
    <message>
        <source>Whether an existing file of an output&apos;s name is replaced, or the GIF is left unconverted</source>
        <translation>Whether an existing file of an output&apos;s name is replaced, or the GIF is left unconverted</translation>
    </message>
    <message>
        <source>Stop converting: the file in hand is finished, the files waiting are dropped</source>
        <translation>Stop converting: the file in hand is finished, the files waiting are dropped</translation>
    </message>
    <message>
        <source>Add a Folder and Its Sub-folders</source>
        <translation>Add a Folder and Its Sub-folders</translation>
    </message>
    <message>
        <source>Add the GIF Files of a Folder</source>
        <translation>Add the GIF Files of a Folder</translation>
    </message>
    <message>
        <source>Choose the Output Folder</source>
        <translation>Choose the Output Folder</translation>
    </message>
    <message numerus="yes">
        <source>Stopped: %Ln waiting files were not converted.</source>
        <translation>
            <numerusform>Stopped: %Ln waiting file was not converted.</numerusform>
            <numerusform>Stopped: %Ln waiting files were not converted.</numerusform>
        </translation>
    </message>
    <message>
        <source>not a local file</source>
        <translation>not a local file</translation>
    </message>
    <message>
        <source>Fetching %1</source>
        <translation>Fetching %1</translation>
    </message>
    <message numerus="yes">
        <source>Fetching %Ln addresses</source>
        <translation>
            <numerusform>Fetching %Ln address</numerusform>
            <numerusform>Fetching %Ln addresses</numerusform>
        </translation>
    </message>
    <message>
        <source>Fetched %1 as %2</source>
        <translation>Fetched %1 as %2</translation>
    </message>
    <message>
        <source>First frame only</source>
        <translation>First frame only</translation>
    </message>
    <message>
        <source>Sprite sheet</source>
        <translation>Sprite sheet</translation>
    </message>
    <message>
        <source>&amp;Use .png names: x.p01.png</source>
        <translation>&amp;Use .png names: x.p01.png</translation>
    </message>
    <message>
        <source>Keep the GIF&apos;s dat&amp;e</source>
        <translation>Keep the GIF&apos;s dat&amp;e</translation>
    </message>
    <message>
        <source>Sca&amp;le:</source>
        <translation>Sca&amp;le:</translation>
    </message>
    <message>
        <source>Pla&amp;ys:</source>
        <translation>Pla&amp;ys:</translation>
    </message>
    <message>
        <source>As the GIF</source>
        <translation>As the GIF</translation>
    </message>
    <message>
        <source>Once</source>
        <translation>Once</translation>
    </message>
    <message>
        <source>For ever</source>
        <translation>For ever</translation>
    </message>
    <message>
        <source>The first frame alone, whole, as a browser shows it: x-001.png</source>
        <translation>The first frame alone, whole, as a browser shows it: x-001.png</translation>
    </message>
    <message>
        <source>Every frame, whole, side by side in one PNG: x-sheet.png, with each frame&apos;s place and time in x-sheet.json</source>
        <translation>Every frame, whole, side by side in one PNG: x-sheet.png, with each frame&apos;s place and time in x-sheet.json</translation>
    </message>
    <message>
        <source>The animated PNG plays as often as the GIF&apos;s loop count says</source>
        <translation>The animated PNG plays as often as the GIF&apos;s loop count says</translation>
    </message>
    <message>
        <source>The animated PNG plays once</source>
        <translation>The animated PNG plays once</translation>
    </message>
    <message>
        <source>The animated PNG plays for ever</source>
        <translation>The animated PNG plays for ever</translation>
    </message>
    <message>
        <source>Name the images of a GIF x.png, x.p01.png, x.p02.png, ..., which every program opens as pictures, instead of x.p01, x.p02, ...</source>
        <translation>Name the images of a GIF x.png, x.p01.png, x.p02.png, ..., which every program opens as pictures, instead of x.p01, x.p02, ...</translation>
    </message>
    <message>
        <source>Give each PNG file the modification time of its GIF file instead of the time of the conversion</source>
        <translation>Give each PNG file the modification time of its GIF file instead of the time of the conversion</translation>
    </message>
    <message>
        <source>Make every pixel a square of this many pixels of its colour (for pixel art)</source>
        <translation>Make every pixel a square of this many pixels of its colour (for pixel art)</translation>
    </message>
    <message>
        <source>How often an animated PNG plays</source>
        <translation>How often an animated PNG plays</translation>
    </message>
    <message numerus="yes">
        <source>%Ln times</source>
        <translation>
            <numerusform>%Ln time</numerusform>
            <numerusform>%Ln times</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FailureText</name>
    <message>
        <source>before the first image</source>
        <translation>before the first image</translation>
    </message>
    <message>
        <source>after image %1</source>
        <translation>after image %1</translation>
    </message>
    <message>
        <source>image %1: LZW code %2 out of range</source>
        <translation>image %1: LZW code %2 out of range</translation>
    </message>
    <message>
        <source>image %1: its data ends before its last pixel</source>
        <translation>image %1: its data ends before its last pixel</translation>
    </message>
    <message>
        <source>image %1: its end code comes before its last pixel</source>
        <translation>image %1: its end code comes before its last pixel</translation>
    </message>
    <message>
        <source>image %1: an LZW code size of 12 bits or more</source>
        <translation>image %1: an LZW code size of 12 bits or more</translation>
    </message>
    <message>
        <source>image %1: out of memory</source>
        <translation>image %1: out of memory</translation>
    </message>
    <message>
        <source>image %1: damaged</source>
        <translation>image %1: damaged</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>not a GIF file</source>
        <translation>not a GIF file</translation>
    </message>
    <message>
        <source>the file ends inside its header</source>
        <translation>the file ends inside its header</translation>
    </message>
    <message>
        <source>the file ends before its first image</source>
        <translation>the file ends before its first image</translation>
    </message>
    <message>
        <source>the file ends after image %1</source>
        <translation>the file ends after image %1</translation>
    </message>
    <message>
        <source>a block of unknown type %1</source>
        <translation>a block of unknown type %1</translation>
    </message>
    <message>
        <source>an extension of unknown type %1</source>
        <translation>an extension of unknown type %1</translation>
    </message>
    <message>
        <source>a plain text extension %1 (plain text is not converted)</source>
        <translation>a plain text extension %1 (plain text is not converted)</translation>
    </message>
    <message>
        <source>more blocks %1 than the pixel budget allows</source>
        <translation>more blocks %1 than the pixel budget allows</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>the file holds no image</source>
        <translation>the file holds no image</translation>
    </message>
    <message>
        <source>only %1 of %2 images could be read</source>
        <translation>only %1 of %2 images could be read</translation>
    </message>
    <message>
        <source>image %1 exceeds the pixel budget</source>
        <translation>image %1 exceeds the pixel budget</translation>
    </message>
    <message>
        <source>the reading stopped at %1</source>
        <translation>the reading stopped at %1</translation>
    </message>
    <message>
        <source>; the reading stopped at %1</source>
        <translation>; the reading stopped at %1</translation>
    </message>
    <message>
        <source>no image with pixels (every image is 0 pixels wide or high)</source>
        <translation>no image with pixels (every image is 0 pixels wide or high)</translation>
    </message>
    <message>
        <source>image %1 (%2 pixels) would take the file past the pixel budget of %3 pixels</source>
        <translation>image %1 (%2 pixels) would take the file past the pixel budget of %3 pixels</translation>
    </message>
    <message>
        <source>its blocks would take the file past the pixel budget of %1 (blocks count against it too)</source>
        <translation>its blocks would take the file past the pixel budget of %1 (blocks count against it too)</translation>
    </message>
    <message>
        <source>skipped: %1 exists</source>
        <translation>skipped: %1 exists</translation>
    </message>
    <message>
        <source>will not replace %1 (%2)</source>
        <translation>will not replace %1 (%2)</translation>
    </message>
    <message>
        <source>cannot create %1: %2</source>
        <translation>cannot create %1: %2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>cannot write %1: %2</translation>
    </message>
    <message>
        <source>cannot write %1: the PNG library failed (%2)</source>
        <translation>cannot write %1: the PNG library failed (%2)</translation>
    </message>
    <message>
        <source>the animation&apos;s canvases would take the file past the pixel budget</source>
        <translation>the animation&apos;s canvases would take the file past the pixel budget</translation>
    </message>
    <message>
        <source>the screen and the first image hold no pixels: there is no animation to show</source>
        <translation>the screen and the first image hold no pixels: there is no animation to show</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>cannot write %1</translation>
    </message>
    <message>
        <source>the GIF stored as %1 was not replaced by its output: %2</source>
        <translation>the GIF stored as %1 was not replaced by its output: %2</translation>
    </message>
    <message>
        <source>not moved to the trash: %1</source>
        <translation>not moved to the trash: %1</translation>
    </message>
    <message>
        <source>not moved to the trash: it changed during its conversion</source>
        <translation>not moved to the trash: it changed during its conversion</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>a GIF file</source>
        <translation>a GIF file</translation>
    </message>
    <message>
        <source>read-only</source>
        <translation>read-only</translation>
    </message>
    <message>
        <source>written from %1 in this run</source>
        <translation>written from %1 in this run</translation>
    </message>
    <message>
        <source>written from %1</source>
        <translation>written from %1</translation>
    </message>
    <message>
        <source>image %1 has no pixels</source>
        <translation>image %1 has no pixels</translation>
    </message>
    <message>
        <source>the trash refused it</source>
        <translation>the trash refused it</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>is not a regular file</translation>
    </message>
    <message>
        <source>the compression library failed</source>
        <translation>the compression library failed</translation>
    </message>
    <message>
        <source>not converted</source>
        <translation>not converted</translation>
    </message>
    <message>
        <source>recovered: %1</source>
        <translation>recovered: %1</translation>
    </message>
    <message>
        <source>written by another program during this run</source>
        <translation>written by another program during this run</translation>
    </message>
    <message>
        <source>it changed during its conversion</source>
        <translation>it changed during its conversion</translation>
    </message>
    <message>
        <source>image %1: LZW code %2 beyond the string table</source>
        <translation>image %1: LZW code %2 beyond the string table</translation>
    </message>
    <message>
        <source>%1; the file ends there</source>
        <translation>%1; the file ends there</translation>
    </message>
    <message>
        <source>%1; the file ends after image %2</source>
        <translation>%1; the file ends after image %2</translation>
    </message>
    <message>
        <source>not moved to the trash: it was deleted or moved away during its conversion</source>
        <translation>not moved to the trash: it was deleted or moved away during its conversion</translation>
    </message>
    <message>
        <source>the frames picked are not in the file (it has %1 frames)</source>
        <translation>the frames picked are not in the file (it has %1 frames)</translation>
    </message>
    <message>
        <source>no image with pixels is picked (images in the file: %1)</source>
        <translation>no image with pixels is picked (images in the file: %1)</translation>
    </message>
    <message>
        <source>the sprite sheet %1 (%2 pixels) would take the file past the pixel budget</source>
        <translation>the sprite sheet %1 (%2 pixels) would take the file past the pixel budget</translation>
    </message>
    <message>
        <source>the frames picked leave the rest of it out</source>
        <translation>the frames picked leave the rest of it out</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>The file of the help page does not exist:</source>
        <translation>The file of the help page does not exist:</translation>
    </message>
    <message>
        <source>No program was found to show HTML pages (xdg-open, of the package xdg-utils, and a web browser). Open this file in a web browser:</source>
        <translation>No program was found to show HTML pages (xdg-open, of the package xdg-utils, and a web browser). Open this file in a web browser:</translation>
    </message>
    <message>
        <source>The help page cannot be opened.</source>
        <translation>The help page cannot be opened.</translation>
    </message>
</context>
<context>
    <name>StatusText</name>
    <message>
        <source>Opening %1</source>
        <translation>Opening %1</translation>
    </message>
    <message>
        <source>Failed to open %1</source>
        <translation>Failed to open %1</translation>
    </message>
    <message>
        <source>Writing %1</source>
        <translation>Writing %1</translation>
    </message>
    <message>
        <source>Deleting %1</source>
        <translation>Deleting %1</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Done.</translation>
    </message>
    <message>
        <source>Idle.</source>
        <translation>Idle.</translation>
    </message>
    <message>
        <source>No GIF file in %1</source>
        <translation>No GIF file in %1</translation>
    </message>
    <message>
        <source>%1 could not be removed (%2)</source>
        <translation>%1 could not be removed (%2)</translation>
    </message>
    <message>
        <source>Removed 1 output of an earlier conversion of %1: %2</source>
        <translation>Removed 1 output of an earlier conversion of %1: %2</translation>
    </message>
    <message>
        <source>Removed %1 outputs of an earlier conversion of %2: %3</source>
        <translation>Removed %1 outputs of an earlier conversion of %2: %3</translation>
    </message>
    <message>
        <source>Left %1: an output name of %2, but no known output of it</source>
        <translation>Left %1: an output name of %2, but no known output of it</translation>
    </message>
    <message>
        <source>Left %1: output names of %2, but no known outputs of it</source>
        <translation>Left %1: output names of %2, but no known outputs of it</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>Kept 1 output of an earlier conversion of %1: %2 (existing files are kept)</source>
        <translation>Kept 1 output of an earlier conversion of %1: %2 (existing files are kept)</translation>
    </message>
    <message>
        <source>Kept %1 outputs of an earlier conversion of %2: %3 (existing files are kept)</source>
        <translation>Kept %1 outputs of an earlier conversion of %2: %3 (existing files are kept)</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>OLE initialization failed.  Make sure that the OLE libraries are the correct version.</source>
        <translation>OLE initialization failed.  Make sure that the OLE libraries are the correct version.</translation>
    </message>
    <message>
        <source>&amp;About Vantorel...</source>
        <translation>&amp;About Vantorel...</translation>
    </message>
    <message>
        <source>%lu MB Free Memory</source>
        <translation>%lu MB Free Memory</translation>
    </message>
    <message>
        <source>%lu MB Free on %s</source>
        <translation>%lu MB Free on %s</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>Unavailable</translation>
    </message>
</context>
<context>
    <name>UrlFetcher</name>
    <message>
        <source>redirected to an address that is not followed: %1</source>
        <translation>redirected to an address that is not followed: %1</translation>
    </message>
    <message>
        <source>larger than %1 MB, the most that a dropped address may bring</source>
        <translation>larger than %1 MB, the most that a dropped address may bring</translation>
    </message>
    <message>
        <source>the server answered %1</source>
        <translation>the server answered %1</translation>
    </message>
    <message>
        <source>cannot be fetched: %1</source>
        <translation>cannot be fetched: %1</translation>
    </message>
    <message>
        <source>not a GIF file</source>
        <translation>not a GIF file</translation>
    </message>
    <message>
        <source>cannot be saved in %1: %2</source>
        <translation>cannot be saved in %1: %2</translation>
    </message>
    <message>
        <source>the folder cannot be made</source>
        <translation>the folder cannot be made</translation>
    </message>
    <message>
        <source>every name for it is taken</source>
        <translation>every name for it is taken</translation>
    </message>
    <message>
        <source>not fetched within %1 seconds</source>
        <translation>not fetched within %1 seconds</translation>
    </message>
</context>
</TS>
