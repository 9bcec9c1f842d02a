<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About Vantorel</source>
        <translation>À propos de Vantorel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Licence notices</source>
        <translation>Mentions de licence</translation>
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
        <translation>Fondé sur Tessera, le moteur de conversion de GIF en PNG</translation>
    </message>
    <message>
        <source>Show the licence notice of %1</source>
        <translation>Afficher la mention de licence de %1</translation>
    </message>
    <message>
        <source>Licence Notice of %1</source>
        <translation>Mention de licence de %1</translation>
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
        <translation>GIF vers PNG</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>&amp;Files</source>
        <translation>&amp;Fichiers</translation>
    </message>
    <message>
        <source>Create &amp;Interlaced PNG file</source>
        <translation>Créer un PNG &amp;entrelacé</translation>
    </message>
    <message>
        <source>Write histo&amp;gram information</source>
        <translation>Écrire l&apos;&amp;histogramme</translation>
    </message>
    <message>
        <source>Write &amp;Software Chunk</source>
        <translation>Écrire le bloc Soft&amp;ware</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>Show &amp;Output</source>
        <translation>Voir la s&amp;ortie</translation>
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
        <translation>Terminé en %1</translation>
    </message>
    <message>
        <source>About %1 left</source>
        <translation>Reste environ %1</translation>
    </message>
    <message>
        <source>Finished in %1: %2 from %3</source>
        <translation>Terminé en %1 : %2 à partir de %3</translation>
    </message>
    <message>
        <source>%1 from %2</source>
        <translation>%1 à partir de %2</translation>
    </message>
    <message numerus="yes">
        <source>%Ln bytes</source>
        <translation>
            <numerusform>%Ln octet</numerusform>
            <numerusform>%Ln octets</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 kB</source>
        <translation>%1 ko</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 Mo</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 Go</translation>
    </message>
    <message>
        <source>%1 TB</source>
        <translation>%1 To</translation>
    </message>
    <message numerus="yes">
        <source>Batch: %1 of %Ln files</source>
        <translation>
            <numerusform>Lot : %1 sur %Ln fichier</numerusform>
            <numerusform>Lot : %1 sur %Ln fichiers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files processed.</source>
        <translation>
            <numerusform>%Ln fichier traité.</numerusform>
            <numerusform>%Ln fichiers traités.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files failed.</source>
        <translation>
            <numerusform>%Ln fichier en échec.</numerusform>
            <numerusform>%Ln fichiers en échec.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files in queue.</source>
        <translation>
            <numerusform>%Ln fichier en attente.</numerusform>
            <numerusform>%Ln fichiers en attente.</numerusform>
        </translation>
    </message>
    <message>
        <source>Choose GIF files to convert (Ctrl+O)</source>
        <translation>Choisir les fichiers GIF à convertir (Ctrl+O)</translation>
    </message>
    <message>
        <source>Write interlaced (Adam7) PNG files, which a viewer can show coarse first</source>
        <translation>Écrire des fichiers PNG entrelacés (Adam7), qu&apos;une visionneuse peut afficher d&apos;abord en gros</translation>
    </message>
    <message>
        <source>Move each GIF file to the trash once all its images are converted</source>
        <translation>Mettre chaque fichier GIF à la corbeille une fois toutes ses images converties</translation>
    </message>
    <message>
        <source>Write how often each palette colour is used (the hIST chunk)</source>
        <translation>Écrire la fréquence de chaque couleur de la palette (le bloc hIST)</translation>
    </message>
    <message>
        <source>Name Vantorel in a Software text chunk of each PNG file</source>
        <translation>Nommer Vantorel dans un bloc de texte Software de chaque fichier PNG</translation>
    </message>
    <message>
        <source>Show the latest output in the file manager</source>
        <translation>Afficher le dernier fichier écrit dans le gestionnaire de fichiers</translation>
    </message>
    <message>
        <source>Open the help page (F1)</source>
        <translation>Ouvrir la page d&apos;aide (F1)</translation>
    </message>
    <message>
        <source>Version, credits and licence notices</source>
        <translation>Version, remerciements et mentions de licence</translation>
    </message>
    <message>
        <source>Progress of the file in hand</source>
        <translation>Progression du fichier en cours</translation>
    </message>
    <message>
        <source>What the converter is doing</source>
        <translation>Ce que fait le convertisseur</translation>
    </message>
    <message>
        <source>Show the files that failed, and why</source>
        <translation>Afficher les fichiers en échec et pourquoi</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>GIF Files (*.gif *.GIF *.Gif)</source>
        <translation>Fichiers GIF (*.gif *.GIF *.Gif)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message numerus="yes">
        <source>... and %Ln more (a batch keeps the first %1 failed files with their reasons)</source>
        <translation>
            <numerusform>... et %Ln autre (un lot garde les %1 premiers fichiers en échec avec leurs raisons)</numerusform>
            <numerusform>... et %Ln autres (un lot garde les %1 premiers fichiers en échec avec leurs raisons)</numerusform>
        </translation>
    </message>
    <message>
        <source>Files That Failed</source>
        <translation>Fichiers en échec</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files converted.</source>
        <translation>
            <numerusform>%Ln fichier converti.</numerusform>
            <numerusform>%Ln fichiers convertis.</numerusform>
        </translation>
    </message>
    <message>
        <source>Show Failed Files</source>
        <translation>Voir les fichiers en échec</translation>
    </message>
    <message>
        <source>Show Window</source>
        <translation>Afficher la fenêtre</translation>
    </message>
    <message>
        <source>Conversion finished, with failures</source>
        <translation>Conversion terminée, avec des échecs</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Conversion terminée</translation>
    </message>
    <message>
        <source>A&amp;nimated GIF:</source>
        <translation>GIF a&amp;nimé :</translation>
    </message>
    <message>
        <source>How a GIF of two or more images is written</source>
        <translation>Comment écrire un GIF de deux images ou plus</translation>
    </message>
    <message>
        <source>As stored</source>
        <translation>Tel que stocké</translation>
    </message>
    <message>
        <source>Whole frames</source>
        <translation>Images entières</translation>
    </message>
    <message>
        <source>Animated PNG</source>
        <translation>PNG animé</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files recovered.</source>
        <translation>
            <numerusform>%Ln fichier récupéré.</numerusform>
            <numerusform>%Ln fichiers récupérés.</numerusform>
        </translation>
    </message>
    <message>
        <source>One PNG per image, as the GIF stores it: x.png, x.p01, x.p02, ...</source>
        <translation>Un PNG par image, telle que le GIF la stocke : x.png, x.p01, x.p02, ...</translation>
    </message>
    <message>
        <source>One PNG per frame, whole, as a browser shows it: x-001.png, x-002.png, ...</source>
        <translation>Un PNG par image de l&apos;animation, entière, telle qu&apos;un navigateur l&apos;affiche : x-001.png, x-002.png, ...</translation>
    </message>
    <message>
        <source>One animated PNG that plays as the GIF does: x.png</source>
        <translation>Un PNG animé qui se joue comme le GIF : x.png</translation>
    </message>
    <message>
        <source>Show the damaged files and what could not be read</source>
        <translation>Afficher les fichiers endommagés et ce qui n&apos;a pas pu être lu</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files are still waiting, and a folder is still being searched for more.</source>
        <translation>
            <numerusform>%Ln fichier attend encore, et un dossier est encore parcouru à la recherche d&apos;autres.</numerusform>
            <numerusform>%Ln fichiers attendent encore, et un dossier est encore parcouru à la recherche d&apos;autres.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files are still waiting.</source>
        <translation>
            <numerusform>%Ln fichier attend encore.</numerusform>
            <numerusform>%Ln fichiers attendent encore.</numerusform>
        </translation>
    </message>
    <message>
        <source>Stop converting and close the window? The file being converted is finished first; the files waiting are not converted.</source>
        <translation>Arrêter la conversion et fermer la fenêtre ? Le fichier en cours est d&apos;abord terminé ; les fichiers en attente ne sont pas convertis.</translation>
    </message>
    <message>
        <source>&amp;Keep Converting</source>
        <translation>&amp;Continuer la conversion</translation>
    </message>
    <message>
        <source>&amp;Stop and Close</source>
        <translation>&amp;Arrêter et fermer</translation>
    </message>
    <message numerus="yes">
        <source>... and %Ln more (a batch keeps the first %1 recovered files with their reasons)</source>
        <translation>
            <numerusform>... et %Ln autre (un lot garde les %1 premiers fichiers récupérés avec leurs raisons)</numerusform>
            <numerusform>... et %Ln autres (un lot garde les %1 premiers fichiers récupérés avec leurs raisons)</numerusform>
        </translation>
    </message>
    <message>
        <source>Recovered Files</source>
        <translation>Fichiers récupérés</translation>
    </message>
    <message>
        <source>Show Recovered Files</source>
        <translation>Voir les fichiers récupérés</translation>
    </message>
    <message>
        <source>&amp;Make files as small as possible (slower)</source>
        <translation>&amp;Minimiser la taille (plus lent)</translation>
    </message>
    <message>
        <source>Search for the smallest PNG files with the same picture and chunks; converting takes much longer</source>
        <translation>Chercher les plus petits fichiers PNG, avec la même image et les mêmes blocs ; la conversion prend beaucoup plus de temps</translation>
    </message>
    <message>
        <source>Move source GIF to the &amp;trash</source>
        <translation>Mettre le GIF source à la cor&amp;beille</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Sortie</translation>
    </message>
    <message>
        <source>Sa&amp;ve to:</source>
        <translation>&amp;Destination :</translation>
    </message>
    <message>
        <source>Beside each GIF</source>
        <translation>À côté de chaque GIF</translation>
    </message>
    <message>
        <source>&amp;Choose...</source>
        <translation>&amp;Choisir...</translation>
    </message>
    <message>
        <source>&amp;Keep the folders of a dropped tree</source>
        <translation>&amp;Garder les dossiers d&apos;une arborescence déposée</translation>
    </message>
    <message>
        <source>If an output e&amp;xists:</source>
        <translation>Si une sortie e&amp;xiste :</translation>
    </message>
    <message>
        <source>Replace (default)</source>
        <translation>Remplacer (par défaut)</translation>
    </message>
    <message>
        <source>Skip the GIF</source>
        <translation>Ignorer le GIF</translation>
    </message>
    <message>
        <source>Fol&amp;der</source>
        <translation>Doss&amp;ier</translation>
    </message>
    <message>
        <source>Sto&amp;p</source>
        <translation>Arrê&amp;ter</translation>
    </message>
    <message numerus="yes">
        <source>%Ln files skipped.</source>
        <translation>
            <numerusform>%Ln fichier ignoré.</numerusform>
            <numerusform>%Ln fichiers ignorés.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;With Its Sub-folders...</source>
        <translation>&amp;Avec ses sous-dossiers...</translation>
    </message>
    <message>
        <source>&amp;Only Its Own Files...</source>
        <translation>&amp;Seulement ses fichiers...</translation>
    </message>
    <message>
        <source>The GIF files of the folder and of every folder in it</source>
        <translation>Les fichiers GIF du dossier et de tous les dossiers qu&apos;il contient</translation>
    </message>
    <message>
        <source>The GIF files of the folder itself, not of the folders in it</source>
        <translation>Les fichiers GIF du dossier lui-même, pas ceux des dossiers qu&apos;il contient</translation>
    </message>
    <message>
        <source>Choose a folder whose GIF files are converted, with or without its sub-folders</source>
        <translation>Choisir un dossier dont les fichiers GIF sont convertis, avec ou sans ses sous-dossiers</translation>
    </message>
    <message>
        <source>Where the PNG files go: beside each GIF file, or into the chosen folder</source>
        <translation>Où vont les fichiers PNG : à côté de chaque fichier GIF, ou dans le dossier choisi</translation>
    </message>
    <message>
        <source>Choose the folder the PNG files go to</source>
        <translation>Choisir le dossier où vont les fichiers PNG</translation>
    </message>
    <message>
        <source>In the chosen folder, a dropped folder keeps its name and its sub-folders, so that two folders never mix</source>
        <translation>Dans le dossier choisi, un dossier déposé garde son nom et ses sous-dossiers, pour que deux dossiers ne se mêlent jamais</translation>
    </message>
    <message>
        <source>Whether an existing file of an output&apos;s name is replaced, or the GIF is left unconverted</source>
        <translation>Si un fichier existant du nom d&apos;une sortie est remplacé, ou si le GIF reste non converti</translation>
    </message>
    <message>
        <source>Stop converting: the file in hand is finished, the files waiting are dropped</source>
        <translation>Arrêter la conversion : le fichier en cours est terminé, les fichiers en attente sont abandonnés</translation>
    </message>
    <message>
        <source>Add a Folder and Its Sub-folders</source>
        <translation>Ajouter un dossier et ses sous-dossiers</translation>
    </message>
    <message>
        <source>Add the GIF Files of a Folder</source>
        <translation>Ajouter les fichiers GIF d&apos;un dossier</translation>
    </message>
    <message>
        <source>Choose the Output Folder</source>
        <translation>Choisir le dossier de sortie</translation>
    </message>
    <message numerus="yes">
        <source>Stopped: %Ln waiting files were not converted.</source>
        <translation>
            <numerusform>Arrêté : %Ln fichier en attente n&apos;a pas été converti.</numerusform>
            <numerusform>Arrêté : %Ln fichiers en attente n&apos;ont pas été convertis.</numerusform>
        </translation>
    </message>
    <message>
        <source>not a local file</source>
        <translation>pas un fichier local</translation>
    </message>
    <message>
        <source>Fetching %1</source>
        <translation>Téléchargement de %1</translation>
    </message>
    <message numerus="yes">
        <source>Fetching %Ln addresses</source>
        <translation>
            <numerusform>Téléchargement de %Ln adresse</numerusform>
            <numerusform>Téléchargement de %Ln adresses</numerusform>
        </translation>
    </message>
    <message>
        <source>Fetched %1 as %2</source>
        <translation>%1 téléchargé sous %2</translation>
    </message>
    <message>
        <source>First frame only</source>
        <translation>Première image</translation>
    </message>
    <message>
        <source>Sprite sheet</source>
        <translation>Planche de sprites</translation>
    </message>
    <message>
        <source>&amp;Use .png names: x.p01.png</source>
        <translation>&amp;Utiliser les noms x.p01.png</translation>
    </message>
    <message>
        <source>Keep the GIF&apos;s dat&amp;e</source>
        <translation>Ga&amp;rder la date du GIF</translation>
    </message>
    <message>
        <source>Sca&amp;le:</source>
        <translation>Éche&amp;lle :</translation>
    </message>
    <message>
        <source>Pla&amp;ys:</source>
        <translation>&amp;Jouer :</translation>
    </message>
    <message>
        <source>As the GIF</source>
        <translation>Comme le GIF</translation>
    </message>
    <message>
        <source>Once</source>
        <translation>Une fois</translation>
    </message>
    <message>
        <source>For ever</source>
        <translation>En boucle</translation>
    </message>
    <message>
        <source>The first frame alone, whole, as a browser shows it: x-001.png</source>
        <translation>La première image seule, entière, telle qu&apos;un navigateur l&apos;affiche : x-001.png</translation>
    </message>
    <message>
        <source>Every frame, whole, side by side in one PNG: x-sheet.png, with each frame&apos;s place and time in x-sheet.json</source>
        <translation>Toutes les images, entières, côte à côte dans un seul PNG : x-sheet.png, avec la place et la durée de chacune dans x-sheet.json</translation>
    </message>
    <message>
        <source>The animated PNG plays as often as the GIF&apos;s loop count says</source>
        <translation>Le PNG animé est joué autant de fois que le dit le nombre de boucles du GIF</translation>
    </message>
    <message>
        <source>The animated PNG plays once</source>
        <translation>Le PNG animé est joué une fois</translation>
    </message>
    <message>
        <source>The animated PNG plays for ever</source>
        <translation>Le PNG animé est joué en boucle sans fin</translation>
    </message>
    <message>
        <source>Name the images of a GIF x.png, x.p01.png, x.p02.png, ..., which every program opens as pictures, instead of x.p01, x.p02, ...</source>
        <translation>Nommer les images d&apos;un GIF x.png, x.p01.png, x.p02.png, ..., que tout programme ouvre comme des images, au lieu de x.p01, x.p02, ...</translation>
    </message>
    <message>
        <source>Give each PNG file the modification time of its GIF file instead of the time of the conversion</source>
        <translation>Donner à chaque fichier PNG la date de modification de son fichier GIF au lieu de l&apos;heure de la conversion</translation>
    </message>
    <message>
        <source>Make every pixel a square of this many pixels of its colour (for pixel art)</source>
        <translation>Faire de chaque pixel un carré d&apos;autant de pixels de sa couleur (pour le pixel art)</translation>
    </message>
    <message>
        <source>How often an animated PNG plays</source>
        <translation>Combien de fois un PNG animé est joué</translation>
    </message>
    <message numerus="yes">
        <source>%Ln times</source>
        <translation>
            <numerusform>%Ln fois</numerusform>
            <numerusform>%Ln fois</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FailureText</name>
    <message>
        <source>before the first image</source>
        <translation>avant la première image</translation>
    </message>
    <message>
        <source>after image %1</source>
        <translation>après l&apos;image %1</translation>
    </message>
    <message>
        <source>image %1: LZW code %2 out of range</source>
        <translation>image %1 : code LZW %2 hors limites</translation>
    </message>
    <message>
        <source>image %1: its data ends before its last pixel</source>
        <translation>image %1 : ses données s&apos;arrêtent avant son dernier pixel</translation>
    </message>
    <message>
        <source>image %1: its end code comes before its last pixel</source>
        <translation>image %1 : son code de fin arrive avant son dernier pixel</translation>
    </message>
    <message>
        <source>image %1: an LZW code size of 12 bits or more</source>
        <translation>image %1 : une taille de code LZW de 12 bits ou plus</translation>
    </message>
    <message>
        <source>image %1: out of memory</source>
        <translation>image %1 : mémoire insuffisante</translation>
    </message>
    <message>
        <source>image %1: damaged</source>
        <translation>image %1 : endommagée</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>le fichier est vide</translation>
    </message>
    <message>
        <source>not a GIF file</source>
        <translation>pas un fichier GIF</translation>
    </message>
    <message>
        <source>the file ends inside its header</source>
        <translation>le fichier s&apos;arrête dans son en-tête</translation>
    </message>
    <message>
        <source>the file ends before its first image</source>
        <translation>le fichier s&apos;arrête avant sa première image</translation>
    </message>
    <message>
        <source>the file ends after image %1</source>
        <translation>le fichier s&apos;arrête après l&apos;image %1</translation>
    </message>
    <message>
        <source>a block of unknown type %1</source>
        <translation>un bloc de type inconnu %1</translation>
    </message>
    <message>
        <source>an extension of unknown type %1</source>
        <translation>une extension de type inconnu %1</translation>
    </message>
    <message>
        <source>a plain text extension %1 (plain text is not converted)</source>
        <translation>une extension de texte brut %1 (le texte brut n&apos;est pas converti)</translation>
    </message>
    <message>
        <source>more blocks %1 than the pixel budget allows</source>
        <translation>plus de blocs %1 que le budget de pixels ne le permet</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>mémoire insuffisante</translation>
    </message>
    <message>
        <source>the file holds no image</source>
        <translation>le fichier ne contient aucune image</translation>
    </message>
    <message>
        <source>only %1 of %2 images could be read</source>
        <translation>seules %1 images sur %2 ont pu être lues</translation>
    </message>
    <message>
        <source>image %1 exceeds the pixel budget</source>
        <translation>l&apos;image %1 dépasse le budget de pixels</translation>
    </message>
    <message>
        <source>the reading stopped at %1</source>
        <translation>la lecture s&apos;est arrêtée : %1</translation>
    </message>
    <message>
        <source>; the reading stopped at %1</source>
        <translation>; la lecture s&apos;est arrêtée : %1</translation>
    </message>
    <message>
        <source>no image with pixels (every image is 0 pixels wide or high)</source>
        <translation>aucune image avec des pixels (chaque image fait 0 pixel de large ou de haut)</translation>
    </message>
    <message>
        <source>image %1 (%2 pixels) would take the file past the pixel budget of %3 pixels</source>
        <translation>l&apos;image %1 (%2 pixels) ferait dépasser au fichier le budget de %3 pixels</translation>
    </message>
    <message>
        <source>its blocks would take the file past the pixel budget of %1 (blocks count against it too)</source>
        <translation>ses blocs feraient dépasser au fichier le budget de pixels de %1 (les blocs comptent aussi)</translation>
    </message>
    <message>
        <source>skipped: %1 exists</source>
        <translation>ignoré : %1 existe</translation>
    </message>
    <message>
        <source>will not replace %1 (%2)</source>
        <translation>ne remplace pas %1 (%2)</translation>
    </message>
    <message>
        <source>cannot create %1: %2</source>
        <translation>impossible de créer %1 : %2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>impossible d&apos;écrire %1 : %2</translation>
    </message>
    <message>
        <source>cannot write %1: the PNG library failed (%2)</source>
        <translation>impossible d&apos;écrire %1 : la bibliothèque PNG a échoué (%2)</translation>
    </message>
    <message>
        <source>the animation&apos;s canvases would take the file past the pixel budget</source>
        <translation>les canevas de l&apos;animation feraient dépasser au fichier le budget de pixels</translation>
    </message>
    <message>
        <source>the screen and the first image hold no pixels: there is no animation to show</source>
        <translation>l&apos;écran et la première image n&apos;ont aucun pixel : il n&apos;y a pas d&apos;animation à montrer</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>impossible d&apos;écrire %1</translation>
    </message>
    <message>
        <source>the GIF stored as %1 was not replaced by its output: %2</source>
        <translation>le GIF enregistré sous %1 n&apos;a pas été remplacé par sa sortie : %2</translation>
    </message>
    <message>
        <source>not moved to the trash: %1</source>
        <translation>non mis à la corbeille : %1</translation>
    </message>
    <message>
        <source>not moved to the trash: it changed during its conversion</source>
        <translation>non mis à la corbeille : il a changé pendant sa conversion</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>un dossier</translation>
    </message>
    <message>
        <source>a GIF file</source>
        <translation>un fichier GIF</translation>
    </message>
    <message>
        <source>read-only</source>
        <translation>en lecture seule</translation>
    </message>
    <message>
        <source>written from %1 in this run</source>
        <translation>écrit depuis %1 pendant cette exécution</translation>
    </message>
    <message>
        <source>written from %1</source>
        <translation>écrit depuis %1</translation>
    </message>
    <message>
        <source>image %1 has no pixels</source>
        <translation>l&apos;image %1 n&apos;a aucun pixel</translation>
    </message>
    <message>
        <source>the trash refused it</source>
        <translation>la corbeille l&apos;a refusé</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>the compression library failed</source>
        <translation>la bibliothèque de compression a échoué</translation>
    </message>
    <message>
        <source>not converted</source>
        <translation>non converti</translation>
    </message>
    <message>
        <source>recovered: %1</source>
        <translation>récupéré : %1</translation>
    </message>
    <message>
        <source>written by another program during this run</source>
        <translation>écrit par un autre programme pendant cette exécution</translation>
    </message>
    <message>
        <source>it changed during its conversion</source>
        <translation>il a changé pendant sa conversion</translation>
    </message>
    <message>
        <source>image %1: LZW code %2 beyond the string table</source>
        <translation>image %1 : code LZW %2 au-delà de la table des chaînes</translation>
    </message>
    <message>
        <source>%1; the file ends there</source>
        <translation>%1 ; le fichier s&apos;arrête là</translation>
    </message>
    <message>
        <source>%1; the file ends after image %2</source>
        <translation>%1 ; le fichier s&apos;arrête après l&apos;image %2</translation>
    </message>
    <message>
        <source>not moved to the trash: it was deleted or moved away during its conversion</source>
        <translation>non mis à la corbeille : il a été supprimé ou déplacé pendant sa conversion</translation>
    </message>
    <message>
        <source>the frames picked are not in the file (it has %1 frames)</source>
        <translation>les images choisies ne sont pas dans le fichier (il en a %1)</translation>
    </message>
    <message>
        <source>no image with pixels is picked (images in the file: %1)</source>
        <translation>aucune image choisie n&apos;a de pixels (images du fichier : %1)</translation>
    </message>
    <message>
        <source>the sprite sheet %1 (%2 pixels) would take the file past the pixel budget</source>
        <translation>la planche de sprites %1 (%2 pixels) ferait dépasser au fichier le budget de pixels</translation>
    </message>
    <message>
        <source>the frames picked leave the rest of it out</source>
        <translation>les images choisies en laissent le reste de côté</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>The file of the help page does not exist:</source>
        <translation>Le fichier de la page d&apos;aide n&apos;existe pas :</translation>
    </message>
    <message>
        <source>No program was found to show HTML pages (xdg-open, of the package xdg-utils, and a web browser). Open this file in a web browser:</source>
        <translation>Aucun programme n&apos;a été trouvé pour afficher les pages HTML (xdg-open, du paquet xdg-utils, et un navigateur web). Ouvrez ce fichier dans un navigateur web :</translation>
    </message>
    <message>
        <source>The help page cannot be opened.</source>
        <translation>La page d&apos;aide ne peut pas être ouverte.</translation>
    </message>
</context>
<context>
    <name>StatusText</name>
    <message>
        <source>Opening %1</source>
        <translation>Ouverture de %1</translation>
    </message>
    <message>
        <source>Failed to open %1</source>
        <translation>Impossible d&apos;ouvrir %1</translation>
    </message>
    <message>
        <source>Writing %1</source>
        <translation>Écriture de %1</translation>
    </message>
    <message>
        <source>Deleting %1</source>
        <translation>Suppression de %1</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Terminé.</translation>
    </message>
    <message>
        <source>Idle.</source>
        <translation>En attente.</translation>
    </message>
    <message>
        <source>No GIF file in %1</source>
        <translation>Aucun fichier GIF dans %1</translation>
    </message>
    <message>
        <source>%1 could not be removed (%2)</source>
        <translation>%1 n&apos;a pas pu être supprimé (%2)</translation>
    </message>
    <message>
        <source>Removed 1 output of an earlier conversion of %1: %2</source>
        <translation>1 sortie d&apos;une conversion précédente de %1 supprimée : %2</translation>
    </message>
    <message>
        <source>Removed %1 outputs of an earlier conversion of %2: %3</source>
        <translation>%1 sorties d&apos;une conversion précédente de %2 supprimées : %3</translation>
    </message>
    <message>
        <source>Left %1: an output name of %2, but no known output of it</source>
        <translation>Laissé %1 : un nom de sortie de %2, mais aucune sortie connue de celui-ci</translation>
    </message>
    <message>
        <source>Left %1: output names of %2, but no known outputs of it</source>
        <translation>Laissés %1 : des noms de sortie de %2, mais aucune sortie connue de celui-ci</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 et %2</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 à %2</translation>
    </message>
    <message>
        <source>Kept 1 output of an earlier conversion of %1: %2 (existing files are kept)</source>
        <translation>1 sortie d&apos;une conversion précédente de %1 conservée : %2 (les fichiers existants sont conservés)</translation>
    </message>
    <message>
        <source>Kept %1 outputs of an earlier conversion of %2: %3 (existing files are kept)</source>
        <translation>%1 sorties d&apos;une conversion précédente de %2 conservées : %3 (les fichiers existants sont conservés)</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>OLE initialization failed.  Make sure that the OLE libraries are the correct version.</source>
        <translation>L&apos;initialisation d&apos;OLE a échoué.  Vérifiez que les bibliothèques OLE sont de la bonne version.</translation>
    </message>
    <message>
        <source>&amp;About Vantorel...</source>
        <translation>À &amp;propos de Vantorel...</translation>
    </message>
    <message>
        <source>%lu MB Free Memory</source>
        <translation>%lu Mo de mémoire libre</translation>
    </message>
    <message>
        <source>%lu MB Free on %s</source>
        <translation>%lu Mo libres sur %s</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>Indisponible</translation>
    </message>
</context>
<context>
    <name>UrlFetcher</name>
    <message>
        <source>redirected to an address that is not followed: %1</source>
        <translation>redirigé vers une adresse qui n&apos;est pas suivie : %1</translation>
    </message>
    <message>
        <source>larger than %1 MB, the most that a dropped address may bring</source>
        <translation>plus de %1 Mo, le maximum pour une adresse déposée</translation>
    </message>
    <message>
        <source>the server answered %1</source>
        <translation>le serveur a répondu %1</translation>
    </message>
    <message>
        <source>cannot be fetched: %1</source>
        <translation>téléchargement impossible : %1</translation>
    </message>
    <message>
        <source>not a GIF file</source>
        <translation>pas un fichier GIF</translation>
    </message>
    <message>
        <source>cannot be saved in %1: %2</source>
        <translation>enregistrement impossible dans %1 : %2</translation>
    </message>
    <message>
        <source>the folder cannot be made</source>
        <translation>le dossier ne peut pas être créé</translation>
    </message>
    <message>
        <source>every name for it is taken</source>
        <translation>tous les noms possibles sont pris</translation>
    </message>
    <message>
        <source>not fetched within %1 seconds</source>
        <translation>non téléchargé en %1 secondes</translation>
    </message>
</context>
</TS>
