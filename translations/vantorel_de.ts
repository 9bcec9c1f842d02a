<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About Vantorel</source>
        <translation>Über Vantorel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Licence notices</source>
        <translation>Lizenzhinweise</translation>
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
        <translation>Beruht auf Tessera, dem Kern der Umwandlung von GIF in PNG</translation>
    </message>
    <message>
        <source>Show the licence notice of %1</source>
        <translation>Den Lizenzhinweis von %1 anzeigen</translation>
    </message>
    <message>
        <source>Licence Notice of %1</source>
        <translation>Lizenzhinweis von %1</translation>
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
        <translation>GIF nach PNG</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>&amp;Files</source>
        <translation>&amp;Dateien</translation>
    </message>
    <message>
        <source>Create &amp;Interlaced PNG file</source>
        <translation>&amp;Interlaced-PNG erstellen</translation>
    </message>
    <message>
        <source>Write histo&amp;gram information</source>
        <translation>Histo&amp;gramm schreiben</translation>
    </message>
    <message>
        <source>Write &amp;Software Chunk</source>
        <translation>&amp;Software-Chunk schreiben</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Show &amp;Output</source>
        <translation>&amp;Ausgabe zeigen</translation>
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
        <translation>%1 Std. %2 min</translation>
    </message>
    <message>
        <source>Finished in %1</source>
        <translation>Fertig in %1</translation>
    </message>
    <message>
        <source>About %1 left</source>
        <translation>Noch etwa %1</translation>
    </message>
    <message>
        <source>Finished in %1: %2 from %3</source>
        <translation>Fertig in %1: %2 aus %3</translation>
    </message>
    <message>
        <source>%1 from %2</source>
        <translation>%1 aus %2</translation>
    </message>
    <message numerus="yes">
        <source>%Ln bytes</source>
        <translation>
            <numerusform>%Ln Byte</numerusform>
            <numerusform>%Ln Byte</numerusform>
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
            <numerusform>Stapel: %1 von %Ln Datei</numerusform>
            <numerusform>Stapel: %1 von %Ln Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files processed.</source>
        <translation>
            <numerusform>%Ln Datei verarbeitet.</numerusform>
            <numerusform>%Ln Dateien verarbeitet.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files failed.</source>
        <translation>
            <numerusform>%Ln Datei fehlgeschlagen.</numerusform>
            <numerusform>%Ln Dateien fehlgeschlagen.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files in queue.</source>
        <translation>
            <numerusform>%Ln Datei wartet.</numerusform>
            <numerusform>%Ln Dateien warten.</numerusform>
        </translation>
    </message>
    <message>
        <source>Choose GIF files to convert (Ctrl+O)</source>
        <translation>GIF-Dateien zum Umwandeln wählen (Strg+O)</translation>
    </message>
    <message>
        <source>Write interlaced (Adam7) PNG files, which a viewer can show coarse first</source>
        <translation>Interlaced-PNG-Dateien (Adam7) schreiben, die ein Betrachter zuerst grob zeigen kann</translation>
    </message>
    <message>
        <source>Move each GIF file to the trash once all its images are converted</source>
        <translation>Jede GIF-Datei in den Papierkorb verschieben, sobald alle ihre Bilder umgewandelt sind</translation>
    </message>
    <message>
        <source>Write how often each palette colour is used (the hIST chunk)</source>
        <translation>Schreiben, wie oft jede Palettenfarbe vorkommt (der hIST-Chunk)</translation>
    </message>
    <message>
        <source>Name Vantorel in a Software text chunk of each PNG file</source>
        <translation>Vantorel in einem Software-Textchunk jeder PNG-Datei nennen</translation>
    </message>
    <message>
        <source>Show the latest output in the file manager</source>
        <translation>Die zuletzt geschriebene Datei im Dateimanager zeigen</translation>
    </message>
    <message>
        <source>Open the help page (F1)</source>
        <translation>Die Hilfeseite öffnen (F1)</translation>
    </message>
    <message>
        <source>Version, credits and licence notices</source>
        <translation>Version, Mitwirkende und Lizenzhinweise</translation>
    </message>
    <message>
        <source>Progress of the file in hand</source>
        <translation>Fortschritt der aktuellen Datei</translation>
    </message>
    <message>
        <source>What the converter is doing</source>
        <translation>Was der Konverter gerade tut</translation>
    </message>
    <message>
        <source>Show the files that failed, and why</source>
        <translation>Die fehlgeschlagenen Dateien mit Grund zeigen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>GIF Files (*.gif *.GIF *.Gif)</source>
        <translation>GIF-Dateien (*.gif *.GIF *.Gif)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message numerus="yes">
        <source>... and %Ln more (a batch keeps the first %1 failed files with their reasons)</source>
        <translation>
            <numerusform>... und %Ln weitere (ein Stapel behält die ersten %1 fehlgeschlagenen Dateien mit ihren Gründen)</numerusform>
            <numerusform>... und %Ln weitere (ein Stapel behält die ersten %1 fehlgeschlagenen Dateien mit ihren Gründen)</numerusform>
        </translation>
    </message>
    <message>
        <source>Files That Failed</source>
        <translation>Fehlgeschlagene Dateien</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files converted.</source>
        <translation>
            <numerusform>%Ln Datei umgewandelt.</numerusform>
            <numerusform>%Ln Dateien umgewandelt.</numerusform>
        </translation>
    </message>
    <message>
        <source>Show Failed Files</source>
        <translation>Fehlgeschlagene zeigen</translation>
    </message>
    <message>
        <source>Show Window</source>
        <translation>Fenster zeigen</translation>
    </message>
    <message>
        <source>Conversion finished, with failures</source>
        <translation>Umwandlung beendet, mit Fehlern</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Umwandlung beendet</translation>
    </message>
    <message>
        <source>A&amp;nimated GIF:</source>
        <translation>A&amp;nimiertes GIF:</translation>
    </message>
    <message>
        <source>How a GIF of two or more images is written</source>
        <translation>Wie ein GIF aus zwei oder mehr Bildern geschrieben wird</translation>
    </message>
    <message>
        <source>As stored</source>
        <translation>Wie gespeichert</translation>
    </message>
    <message>
        <source>Whole frames</source>
        <translation>Vollbilder</translation>
    </message>
    <message>
        <source>Animated PNG</source>
        <translation>Animiertes PNG</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files recovered.</source>
        <translation>
            <numerusform>%Ln Datei wiederhergestellt.</numerusform>
            <numerusform>%Ln Dateien wiederhergestellt.</numerusform>
        </translation>
    </message>
    <message>
        <source>One PNG per image, as the GIF stores it: x.png, x.p01, x.p02, ...</source>
        <translation>Ein PNG je Bild, wie das GIF es speichert: x.png, x.p01, x.p02, ...</translation>
    </message>
    <message>
        <source>One PNG per frame, whole, as a browser shows it: x-001.png, x-002.png, ...</source>
        <translation>Ein PNG je Einzelbild, vollständig, wie ein Browser es zeigt: x-001.png, x-002.png, ...</translation>
    </message>
    <message>
        <source>One animated PNG that plays as the GIF does: x.png</source>
        <translation>Ein animiertes PNG, das wie das GIF abläuft: x.png</translation>
    </message>
    <message>
        <source>Show the damaged files and what could not be read</source>
        <translation>Die beschädigten Dateien zeigen und was nicht gelesen werden konnte</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files are still waiting, and a folder is still being searched for more.</source>
        <translation>
            <numerusform>%Ln Datei wartet noch, und ein Ordner wird noch nach weiteren durchsucht.</numerusform>
            <numerusform>%Ln Dateien warten noch, und ein Ordner wird noch nach weiteren durchsucht.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files are still waiting.</source>
        <translation>
            <numerusform>%Ln Datei wartet noch.</numerusform>
            <numerusform>%Ln Dateien warten noch.</numerusform>
        </translation>
    </message>
    <message>
        <source>Stop converting and close the window? The file being converted is finished first; the files waiting are not converted.</source>
        <translation>Umwandlung anhalten und das Fenster schließen? Die Datei in Arbeit wird noch fertig umgewandelt; die wartenden Dateien werden nicht umgewandelt.</translation>
    </message>
    <message>
        <source>&amp;Keep Converting</source>
        <translation>&amp;Weiter umwandeln</translation>
    </message>
    <message>
        <source>&amp;Stop and Close</source>
        <translation>&amp;Anhalten und schließen</translation>
    </message>
    <message numerus="yes">
        <source>... and %Ln more (a batch keeps the first %1 recovered files with their reasons)</source>
        <translation>
            <numerusform>... und %Ln weitere (ein Stapel behält die ersten %1 wiederhergestellten Dateien mit ihren Gründen)</numerusform>
            <numerusform>... und %Ln weitere (ein Stapel behält die ersten %1 wiederhergestellten Dateien mit ihren Gründen)</numerusform>
        </translation>
    </message>
    <message>
        <source>Recovered Files</source>
        <translation>Wiederhergestellte Dateien</translation>
    </message>
    <message>
        <source>Show Recovered Files</source>
        <translation>Wiederhergestellte zeigen</translation>
    </message>
    <message>
        <source>&amp;Make files as small as possible (slower)</source>
        <translation>&amp;Möglichst kleine Dateien (langsamer)</translation>
    </message>
    <message>
        <source>Search for the smallest PNG files with the same picture and chunks; converting takes much longer</source>
        <translation>Die kleinsten PNG-Dateien mit demselben Bild und denselben Chunks suchen; das Umwandeln dauert viel länger</translation>
    </message>
    <message>
        <source>Move source GIF to the &amp;trash</source>
        <translation>Quell-GIF in den &amp;Papierkorb</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>Sa&amp;ve to:</source>
        <translation>&amp;Ziel:</translation>
    </message>
    <message>
        <source>Beside each GIF</source>
        <translation>Neben jedem GIF</translation>
    </message>
    <message>
        <source>&amp;Choose...</source>
        <translation>&amp;Wählen...</translation>
    </message>
    <message>
        <source>&amp;Keep the folders of a dropped tree</source>
        <translation>&amp;Ordner eines abgelegten Baums erhalten</translation>
    </message>
    <message>
        <source>If an output e&amp;xists:</source>
        <translation>&amp;Vorhandene Ausgabe:</translation>
    </message>
    <message>
        <source>Replace (default)</source>
        <translation>Ersetzen (Standard)</translation>
    </message>
    <message>
        <source>Skip the GIF</source>
        <translation>GIF überspringen</translation>
    </message>
    <message>
        <source>Fol&amp;der</source>
        <translation>Ordne&amp;r</translation>
    </message>
    <message>
        <source>Sto&amp;p</source>
        <translation>Anhal&amp;ten</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files skipped.</source>
        <translation>
            <numerusform>%Ln Datei übersprungen.</numerusform>
            <numerusform>%Ln Dateien übersprungen.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;With Its Sub-folders...</source>
        <translation>&amp;Mit Unterordnern...</translation>
    </message>
    <message>
        <source>&amp;Only Its Own Files...</source>
        <translation>&amp;Nur eigene Dateien...</translation>
    </message>
    <message>
        <source>The GIF files of the folder and of every folder in it</source>
        <translation>Die GIF-Dateien des Ordners und aller Ordner darin</translation>
    </message>
    <message>
        <source>The GIF files of the folder itself, not of the folders in it</source>
        <translation>Nur die GIF-Dateien des Ordners selbst, nicht die der Ordner darin</translation>
    </message>
    <message>
        <source>Choose a folder whose GIF files are converted, with or without its sub-folders</source>
        <translation>Einen Ordner wählen, dessen GIF-Dateien umgewandelt werden, mit oder ohne Unterordner</translation>
    </message>
    <message>
        <source>Where the PNG files go: beside each GIF file, or into the chosen folder</source>
        <translation>Wohin die PNG-Dateien kommen: neben jede GIF-Datei oder in den gewählten Ordner</translation>
    </message>
    <message>
        <source>Choose the folder the PNG files go to</source>
        <translation>Den Ordner wählen, in den die PNG-Dateien kommen</translation>
    </message>
    <message>
        <source>In the chosen folder, a dropped folder keeps its name and its sub-folders, so that two folders never mix</source>
        <translation>Im gewählten Ordner behält ein abgelegter Ordner seinen Namen und seine Unterordner, damit sich zwei Ordner nie vermischen</translation>
    </message>
    <message>
        <source>Whether an existing file of an output&apos;s name is replaced, or the GIF is left unconverted</source>
        <translation>Ob eine vorhandene Datei mit dem Namen einer Ausgabe ersetzt oder das GIF nicht umgewandelt wird</translation>
    </message>
    <message>
        <source>Stop converting: the file in hand is finished, the files waiting are dropped</source>
        <translation>Umwandlung anhalten: Die Datei in Arbeit wird fertig, die wartenden Dateien werden verworfen</translation>
    </message>
    <message>
        <source>Add a Folder and Its Sub-folders</source>
        <translation>Ordner mit Unterordnern hinzufügen</translation>
    </message>
    <message>
        <source>Add the GIF Files of a Folder</source>
        <translation>GIF-Dateien eines Ordners hinzufügen</translation>
    </message>
    <message>
        <source>Choose the Output Folder</source>
        <translation>Ausgabeordner wählen</translation>
    </message>
    <message numerus="yes">
        <source>Stopped: %Ln waiting files were not converted.</source>
        <translation>
            <numerusform>Angehalten: %Ln wartende Datei wurde nicht umgewandelt.</numerusform>
            <numerusform>Angehalten: %Ln wartende Dateien wurden nicht umgewandelt.</numerusform>
        </translation>
    </message>
    <message>
        <source>not a local file</source>
        <translation>keine lokale Datei</translation>
    </message>
    <message>
        <source>Fetching %1</source>
        <translation>Lade %1</translation>
    </message>
    <message numerus="yes">
        <source>Fetching %Ln addresses</source>
        <translation>
            <numerusform>Lade %Ln Adresse</numerusform>
            <numerusform>Lade %Ln Adressen</numerusform>
        </translation>
    </message>
    <message>
        <source>Fetched %1 as %2</source>
        <translation>%1 geladen als %2</translation>
    </message>
    <message>
        <source>First frame only</source>
        <translation>Erstes Vollbild</translation>
    </message>
    <message>
        <source>Sprite sheet</source>
        <translation>Sprite-Sheet</translation>
    </message>
    <message>
        <source>&amp;Use .png names: x.p01.png</source>
        <translation>Namen mit .png-End&amp;ung: x.p01.png</translation>
    </message>
    <message>
        <source>Keep the GIF&apos;s dat&amp;e</source>
        <translation>Datum des GIF behalt&amp;en</translation>
    </message>
    <message>
        <source>Sca&amp;le:</source>
        <translation>Fa&amp;ktor:</translation>
    </message>
    <message>
        <source>Pla&amp;ys:</source>
        <translation>Abspie&amp;len:</translation>
    </message>
    <message>
        <source>As the GIF</source>
        <translation>Wie im GIF</translation>
    </message>
    <message>
        <source>Once</source>
        <translation>Einmal</translation>
    </message>
    <message>
        <source>For ever</source>
        <translation>Endlos</translation>
    </message>
    <message>
        <source>The first frame alone, whole, as a browser shows it: x-001.png</source>
        <translation>Nur das erste Einzelbild, vollständig, wie ein Browser es zeigt: x-001.png</translation>
    </message>
    <message>
        <source>Every frame, whole, side by side in one PNG: x-sheet.png, with each frame&apos;s place and time in x-sheet.json</source>
        <translation>Alle Einzelbilder, vollständig, nebeneinander in einem PNG: x-sheet.png, mit Ort und Dauer jedes Bildes in x-sheet.json</translation>
    </message>
    <message>
        <source>The animated PNG plays as often as the GIF&apos;s loop count says</source>
        <translation>Das animierte PNG läuft so oft, wie die Wiederholungszahl des GIF sagt</translation>
    </message>
    <message>
        <source>The animated PNG plays once</source>
        <translation>Das animierte PNG läuft einmal</translation>
    </message>
    <message>
        <source>The animated PNG plays for ever</source>
        <translation>Das animierte PNG läuft endlos</translation>
    </message>
    <message>
        <source>Name the images of a GIF x.png, x.p01.png, x.p02.png, ..., which every program opens as pictures, instead of x.p01, x.p02, ...</source>
        <translation>Die Bilder eines GIF x.png, x.p01.png, x.p02.png, ... nennen, die jedes Programm als Bilder öffnet, statt x.p01, x.p02, ...</translation>
    </message>
    <message>
        <source>Give each PNG file the modification time of its GIF file instead of the time of the conversion</source>
        <translation>Jeder PNG-Datei die Änderungszeit ihrer GIF-Datei geben statt der Zeit der Umwandlung</translation>
    </message>
    <message>
        <source>Make every pixel a square of this many pixels of its colour (for pixel art)</source>
        <translation>Jedes Pixel zu einem Quadrat aus so vielen Pixeln seiner Farbe machen (für Pixel-Art)</translation>
    </message>
    <message>
        <source>How often an animated PNG plays</source>
        <translation>Wie oft ein animiertes PNG läuft</translation>
    </message>
    <message numerus="yes">
        <source>%Ln times</source>
        <translation>
            <numerusform>%Ln Mal</numerusform>
            <numerusform>%Ln Mal</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FailureText</name>
    <message>
        <source>before the first image</source>
        <translation>vor dem ersten Bild</translation>
    </message>
    <message>
        <source>after image %1</source>
        <translation>nach Bild %1</translation>
    </message>
    <message>
        <source>image %1: LZW code %2 out of range</source>
        <translation>Bild %1: LZW-Code %2 außerhalb des Bereichs</translation>
    </message>
    <message>
        <source>image %1: its data ends before its last pixel</source>
        <translation>Bild %1: seine Daten enden vor dem letzten Pixel</translation>
    </message>
    <message>
        <source>image %1: its end code comes before its last pixel</source>
        <translation>Bild %1: sein Endcode kommt vor dem letzten Pixel</translation>
    </message>
    <message>
        <source>image %1: an LZW code size of 12 bits or more</source>
        <translation>Bild %1: eine LZW-Codegröße von 12 Bit oder mehr</translation>
    </message>
    <message>
        <source>image %1: out of memory</source>
        <translation>Bild %1: kein Speicher mehr frei</translation>
    </message>
    <message>
        <source>image %1: damaged</source>
        <translation>Bild %1: beschädigt</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>die Datei ist leer</translation>
    </message>
    <message>
        <source>not a GIF file</source>
        <translation>keine GIF-Datei</translation>
    </message>
    <message>
        <source>the file ends inside its header</source>
        <translation>die Datei endet in ihrem Kopf</translation>
    </message>
    <message>
        <source>the file ends before its first image</source>
        <translation>die Datei endet vor ihrem ersten Bild</translation>
    </message>
    <message>
        <source>the file ends after image %1</source>
        <translation>die Datei endet nach Bild %1</translation>
    </message>
    <message>
        <source>a block of unknown type %1</source>
        <translation>ein Block unbekannter Art %1</translation>
    </message>
    <message>
        <source>an extension of unknown type %1</source>
        <translation>eine Erweiterung unbekannter Art %1</translation>
    </message>
    <message>
        <source>a plain text extension %1 (plain text is not converted)</source>
        <translation>eine Klartext-Erweiterung %1 (Klartext wird nicht umgewandelt)</translation>
    </message>
    <message>
        <source>more blocks %1 than the pixel budget allows</source>
        <translation>mehr Blöcke %1, als das Pixelbudget erlaubt</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>kein Speicher mehr frei</translation>
    </message>
    <message>
        <source>the file holds no image</source>
        <translation>die Datei enthält kein Bild</translation>
    </message>
    <message>
        <source>only %1 of %2 images could be read</source>
        <translation>nur %1 von %2 Bildern konnten gelesen werden</translation>
    </message>
    <message>
        <source>image %1 exceeds the pixel budget</source>
        <translation>Bild %1 übersteigt das Pixelbudget</translation>
    </message>
    <message>
        <source>the reading stopped at %1</source>
        <translation>das Lesen endete bei: %1</translation>
    </message>
    <message>
        <source>; the reading stopped at %1</source>
        <translation>; das Lesen endete bei: %1</translation>
    </message>
    <message>
        <source>no image with pixels (every image is 0 pixels wide or high)</source>
        <translation>kein Bild mit Pixeln (jedes Bild ist 0 Pixel breit oder hoch)</translation>
    </message>
    <message>
        <source>image %1 (%2 pixels) would take the file past the pixel budget of %3 pixels</source>
        <translation>Bild %1 (%2 Pixel) brächte die Datei über das Pixelbudget von %3 Pixeln</translation>
    </message>
    <message>
        <source>its blocks would take the file past the pixel budget of %1 (blocks count against it too)</source>
        <translation>seine Blöcke brächten die Datei über das Pixelbudget von %1 (Blöcke zählen mit)</translation>
    </message>
    <message>
        <source>skipped: %1 exists</source>
        <translation>übersprungen: %1 existiert</translation>
    </message>
    <message>
        <source>will not replace %1 (%2)</source>
        <translation>%1 wird nicht ersetzt (%2)</translation>
    </message>
    <message>
        <source>cannot create %1: %2</source>
        <translation>%1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>cannot write %1: the PNG library failed (%2)</source>
        <translation>%1 kann nicht geschrieben werden: die PNG-Bibliothek versagte (%2)</translation>
    </message>
    <message>
        <source>the animation&apos;s canvases would take the file past the pixel budget</source>
        <translation>die Leinwände der Animation brächten die Datei über das Pixelbudget</translation>
    </message>
    <message>
        <source>the screen and the first image hold no pixels: there is no animation to show</source>
        <translation>Bildschirm und erstes Bild haben keine Pixel: es gibt keine Animation zu zeigen</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>%1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the GIF stored as %1 was not replaced by its output: %2</source>
        <translation>das als %1 gespeicherte GIF wurde nicht durch seine Ausgabe ersetzt: %2</translation>
    </message>
    <message>
        <source>not moved to the trash: %1</source>
        <translation>nicht in den Papierkorb verschoben: %1</translation>
    </message>
    <message>
        <source>not moved to the trash: it changed during its conversion</source>
        <translation>nicht in den Papierkorb verschoben: die Datei änderte sich während der Umwandlung</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>a GIF file</source>
        <translation>eine GIF-Datei</translation>
    </message>
    <message>
        <source>read-only</source>
        <translation>schreibgeschützt</translation>
    </message>
    <message>
        <source>written from %1 in this run</source>
        <translation>in diesem Lauf aus %1 geschrieben</translation>
    </message>
    <message>
        <source>written from %1</source>
        <translation>aus %1 geschrieben</translation>
    </message>
    <message>
        <source>image %1 has no pixels</source>
        <translation>Bild %1 hat keine Pixel</translation>
    </message>
    <message>
        <source>the trash refused it</source>
        <translation>der Papierkorb nahm sie nicht an</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>the compression library failed</source>
        <translation>die Kompressionsbibliothek versagte</translation>
    </message>
    <message>
        <source>not converted</source>
        <translation>nicht umgewandelt</translation>
    </message>
    <message>
        <source>recovered: %1</source>
        <translation>wiederhergestellt: %1</translation>
    </message>
    <message>
        <source>written by another program during this run</source>
        <translation>während dieses Laufs von einem anderen Programm geschrieben</translation>
    </message>
    <message>
        <source>it changed during its conversion</source>
        <translation>sie hat sich während ihrer Umwandlung geändert</translation>
    </message>
    <message>
        <source>image %1: LZW code %2 beyond the string table</source>
        <translation>Bild %1: LZW-Code %2 jenseits der Stringtabelle</translation>
    </message>
    <message>
        <source>%1; the file ends there</source>
        <translation>%1; die Datei endet dort</translation>
    </message>
    <message>
        <source>%1; the file ends after image %2</source>
        <translation>%1; die Datei endet nach Bild %2</translation>
    </message>
    <message>
        <source>not moved to the trash: it was deleted or moved away during its conversion</source>
        <translation>nicht in den Papierkorb verschoben: die Datei wurde während der Umwandlung gelöscht oder verschoben</translation>
    </message>
    <message>
        <source>the frames picked are not in the file (it has %1 frames)</source>
        <translation>die gewählten Einzelbilder sind nicht in der Datei (sie hat %1 Einzelbilder)</translation>
    </message>
    <message>
        <source>no image with pixels is picked (images in the file: %1)</source>
        <translation>kein gewähltes Bild hat Pixel (Bilder in der Datei: %1)</translation>
    </message>
    <message>
        <source>the sprite sheet %1 (%2 pixels) would take the file past the pixel budget</source>
        <translation>das Sprite-Sheet %1 (%2 Pixel) brächte die Datei über das Pixelbudget</translation>
    </message>
    <message>
        <source>the frames picked leave the rest of it out</source>
        <translation>die gewählten Einzelbilder lassen den Rest davon aus</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>The file of the help page does not exist:</source>
        <translation>Die Datei der Hilfeseite existiert nicht:</translation>
    </message>
    <message>
        <source>No program was found to show HTML pages (xdg-open, of the package xdg-utils, and a web browser). Open this file in a web browser:</source>
        <translation>Es wurde kein Programm gefunden, das HTML-Seiten zeigt (xdg-open aus dem Paket xdg-utils und ein Webbrowser). Öffnen Sie diese Datei in einem Webbrowser:</translation>
    </message>
    <message>
        <source>The help page cannot be opened.</source>
        <translation>Die Hilfeseite kann nicht geöffnet werden.</translation>
    </message>
</context>
<context>
    <name>StatusText</name>
    <message>
        <source>Opening %1</source>
        <translation>Öffne %1</translation>
    </message>
    <message>
        <source>Failed to open %1</source>
        <translation>%1 konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Writing %1</source>
        <translation>Schreibe %1</translation>
    </message>
    <message>
        <source>Deleting %1</source>
        <translation>Lösche %1</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Fertig.</translation>
    </message>
    <message>
        <source>Idle.</source>
        <translation>Bereit.</translation>
    </message>
    <message>
        <source>No GIF file in %1</source>
        <translation>Keine GIF-Datei in %1</translation>
    </message>
    <message>
        <source>%1 could not be removed (%2)</source>
        <translation>%1 konnte nicht entfernt werden (%2)</translation>
    </message>
    <message>
        <source>Removed 1 output of an earlier conversion of %1: %2</source>
        <translation>1 Ausgabe einer früheren Umwandlung von %1 entfernt: %2</translation>
    </message>
    <message>
        <source>Removed %1 outputs of an earlier conversion of %2: %3</source>
        <translation>%1 Ausgaben einer früheren Umwandlung von %2 entfernt: %3</translation>
    </message>
    <message>
        <source>Left %1: an output name of %2, but no known output of it</source>
        <translation>%1 belassen: ein Ausgabename von %2, aber keine bekannte Ausgabe davon</translation>
    </message>
    <message>
        <source>Left %1: output names of %2, but no known outputs of it</source>
        <translation>%1 belassen: Ausgabenamen von %2, aber keine bekannten Ausgaben davon</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 bis %2</translation>
    </message>
    <message>
        <source>Kept 1 output of an earlier conversion of %1: %2 (existing files are kept)</source>
        <translation>1 Ausgabe einer früheren Umwandlung von %1 behalten: %2 (vorhandene Dateien werden behalten)</translation>
    </message>
    <message>
        <source>Kept %1 outputs of an earlier conversion of %2: %3 (existing files are kept)</source>
        <translation>%1 Ausgaben einer früheren Umwandlung von %2 behalten: %3 (vorhandene Dateien werden behalten)</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>OLE initialization failed.  Make sure that the OLE libraries are the correct version.</source>
        <translation>Die OLE-Initialisierung ist fehlgeschlagen.  Stellen Sie sicher, dass die OLE-Bibliotheken die richtige Version haben.</translation>
    </message>
    <message>
        <source>&amp;About Vantorel...</source>
        <translation>Ü&amp;ber Vantorel...</translation>
    </message>
    <message>
        <source>%lu MB Free Memory</source>
        <translation>%lu MB Speicher frei</translation>
    </message>
    <message>
        <source>%lu MB Free on %s</source>
        <translation>%lu MB frei auf %s</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>Nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>UrlFetcher</name>
    <message>
        <source>redirected to an address that is not followed: %1</source>
        <translation>umgeleitet auf eine Adresse, der nicht gefolgt wird: %1</translation>
    </message>
    <message>
        <source>larger than %1 MB, the most that a dropped address may bring</source>
        <translation>größer als %1 MB, das Höchstmaß für eine abgelegte Adresse</translation>
    </message>
    <message>
        <source>the server answered %1</source>
        <translation>der Server antwortete %1</translation>
    </message>
    <message>
        <source>cannot be fetched: %1</source>
        <translation>kann nicht geladen werden: %1</translation>
    </message>
    <message>
        <source>not a GIF file</source>
        <translation>keine GIF-Datei</translation>
    </message>
    <message>
        <source>cannot be saved in %1: %2</source>
        <translation>kann nicht in %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>the folder cannot be made</source>
        <translation>der Ordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>every name for it is taken</source>
        <translation>jeder Name dafür ist schon vergeben</translation>
    </message>
    <message>
        <source>not fetched within %1 seconds</source>
        <translation>nicht innerhalb von %1 Sekunden geladen</translation>
    </message>
</context>
</TS>
