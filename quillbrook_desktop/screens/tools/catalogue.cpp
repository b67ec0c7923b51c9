#include "quillbrook_desktop/screens/tools/catalogue.h"

#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QColor>
#include <QRegularExpression>

namespace qb {
namespace {

struct Row {
    const char* id;
    const char* title;
    const char* blurb;
    const char* subject;
    QRgb colour;
    const char* icon;
    bool outlined;
    const char* keywords;
};

// The catalogue in the order every list shows it. Not grouped by subject
// throughout: new tools were added at the end of their time.
constexpr Row kRows[] = {
        {"units", "Unit converter",
         "Length, mass, time, energy, pressure, temperature and more, in SI.",
         "Every subject", 0xFFB45309, "swap_horiz", false,
         "convert conversion si length mass time energy pressure temperature speed area volume kelvin celsius"},
        {"calculator", "Scientific calculator",
         "sin, cos, log, powers and roots, with your working kept. For practice.",
         "Every subject", 0xFF0E1438, "calculate", false,
         "sin cos tan log ln power root square factorial trigonometry"},
        {"graph", "Graphing calculator",
         "Plot any function, zoom in, and read off where graphs meet.",
         "Mathematics", 0xFF1668FF, "ssid_chart", false,
         "plot function curve sketch intersection roots gradient trigonometric sine"},
        {"quadratic", "Quadratic explorer",
         "Slide a, b and c and watch the roots, vertex and graph move.",
         "Mathematics", 0xFF3E4BD6, "show_chart", false,
         "roots vertex discriminant factorise factorize completing the square formula parabola equation"},
        {"geometry", "Geometry",
         "Constructions drawn with compasses step by step, circle theorems you can drag, and bearings.",
         "Mathematics", 0xFF4D7C0F, "architecture", false,
         "geometry construction constructions compass compasses ruler bisect bisector perpendicular angle 60 30 90 45 120 75 135 triangle locus loci circle theorem theorems cyclic quadrilateral tangent chord segment semicircle alternate bearing bearings north distance cosine rule"},
        {"bases", "Number bases",
         "Change a number from one base to another, add and subtract in a base, find the base, and arithmetic modulo n.",
         "Mathematics", 0xFF0369A1, "pin", false,
         "number base bases binary denary decimal octal hexadecimal convert conversion place value remainder carry borrow modular modulo mod arithmetic clock congruence days of the week find the base"},
        {"venn", "Sets and Venn diagrams",
         "Shade unions, intersections and complements, and solve two- and three-set problems region by region.",
         "Mathematics", 0xFFBE123C, "join_full", false,
         "sets set venn diagram diagrams union intersection complement universal set region shade shading de morgan two sets three sets word problem neither both only"},
        {"probability", "Probability",
         "Run experiments and watch the frequencies settle, tree diagrams with and without replacement, and questions.",
         "Mathematics", 0xFF0C4A6E, "casino", false,
         "probability chance dice die coin toss bag balls counters cards tree diagram with replacement without replacement independent events relative frequency experiment outcome fraction"},
        {"mensuration", "Mensuration",
         "Volumes and surface areas of solids with their nets, arcs and sectors, and questions.",
         "Mathematics", 0xFF9D174D, "view_in_ar", false,
         "mensuration volume surface area solid cuboid cylinder cone sphere hemisphere pyramid prism net slant height curved surface arc length sector segment chord perimeter pi 22/7"},
        {"trig", "Trigonometry",
         "SOH CAH TOA, elevation and depression, the sine and cosine rules, and any angle round the circle.",
         "Mathematics", 0xFF7E22CE, "change_history", false,
         "trigonometry trig sine cosine tangent sin cos tan soh cah toa right-angled triangle hypotenuse opposite adjacent angle of elevation angle of depression height distance tower cliff sine rule cosine rule area half ab sin c unit circle quadrant quadrants cast acute angle special angles exact values surds"},
        {"series", "Sequences and series",
         "Arithmetic and geometric progressions, sums to infinity, and the binomial expansion with Pascal's triangle.",
         "Mathematics", 0xFFCA8A04, "stacked_bar_chart", false,
         "sequence sequences series progression progressions arithmetic progression geometric progression ap gp nth term common difference common ratio sum sum to infinity binomial expansion binomial theorem pascal triangle coefficient ncr mathematics"},
        {"globe", "Latitude and longitude",
         "Distances along parallels and meridians, nautical miles, the great circle, and local time, on our own globe.",
         "Mathematics", 0xFF059669, "public", false,
         "latitude longitude globe earth parallel parallels meridian meridians great circle small circle radius of the parallel distance nautical miles time difference local time time zones equator greenwich pole geography mathematics"},
        {"stats", "Statistics",
         "Mean, median, mode, histograms and cumulative frequency, with the working.",
         "Mathematics", 0xFF0E9384, "bar_chart", false,
         "mean median mode range quartile standard deviation variance histogram ogive frequency average data"},
        {"periodic", "Periodic table",
         "Every element's mass, configuration, group and valency.",
         "Chemistry", 0xFF0891B2, "grid_view", false,
         "element atomic number relative atomic mass electron configuration shells group period block valency electronegativity"},
        {"atom", "Atom builder",
         "Protons, neutrons and electrons: the element, isotopes and ions, shells, and relative atomic mass.",
         "Chemistry", 0xFF1D4ED8, "blur_circular", false,
         "atom atomic structure proton protons neutron neutrons electron electrons nucleus nucleon isotope isotopes nuclide mass number atomic number ion ions cation anion charge shells electron configuration bohr model outer electrons valence octet noble gas relative atomic mass abundance radioactive chemistry"},
        {"molar", "Molar mass and moles",
         "Type a formula like CuSO4·5H2O; get its molar mass and every step.",
         "Chemistry", 0xFF079455, "science", false,
         "mole moles avogadro molar mass relative molecular mass formula stp gas volume"},
        {"titration", "Titration lab",
         "Titrate, read the burette, average the titres and do the mole calculation.",
         "Chemistry", 0xFF6D28D9, "colorize", false,
         "titration titre burette pipette end point indicator methyl orange phenolphthalein volumetric analysis concentration practical washing soda water of crystallisation"},
        {"qualitative", "Qualitative analysis",
         "Test salt X with NaOH, NH₃ and the anion tests; record what you see and name the ions.",
         "Chemistry", 0xFF0E7490, "science", true,
         "qualitative analysis salt cation anion precipitate test observation inference naoh ammonia flame test brown ring silver nitrate barium chloride gas test litmus lime water practical"},
        {"electrolysis", "Electrolysis",
         "What forms at each electrode and why, Faraday's laws, and questions.",
         "Chemistry", 0xFF7C2D12, "battery_charging_full", false,
         "electrolysis electrolyte electrode cathode anode cation anion discharge electrochemical series inert active copper sulphate brine sodium chloride lead bromide acidified water electroplating purification faraday faraday's laws coulomb charge current mass deposited redox"},
        {"gas", "Gas laws",
         "Squeeze, heat and cool a gas: Boyle's law, Charles's law, the pressure law and the general gas equation.",
         "Chemistry", 0xFF86198F, "bubble_chart", false,
         "gas gases gas laws boyle boyle's law charles charles's law pressure law general gas equation volume temperature kelvin absolute zero kinetic theory particles piston physics chemistry"},
        {"rates", "Rates and equilibrium",
         "What speeds a reaction up, energy profiles and catalysts, and Le Chatelier's principle.",
         "Chemistry", 0xFFB91C1C, "speed", false,
         "rate rates of reaction collision theory concentration temperature surface area particle size catalyst marble chips calcium carbonate hydrochloric acid gas syringe volume time graph activation energy energy profile exothermic endothermic enthalpy equilibrium reversible le chatelier haber process contact process ammonia sulphuric yield pressure chemistry"},
        {"solutions", "Solutions and pH",
         "Make a standard solution, dilute it, read the pH scale with four indicators, and watch a neutralisation curve.",
         "Chemistry", 0xFF0E7490, "opacity", false,
         "solution solutions solute solvent concentration molarity molar concentration mol dm3 mass concentration g/dm3 standard solution volumetric flask dilution dilute diluting dilution factor c1v1 c2v2 stock pipette ph scale acid acidic alkali alkaline base neutral hydrogen ion universal indicator litmus methyl orange phenolphthalein neutralisation neutralization end point equivalence curve strong acid weak acid sulphuric hydrochloric sodium hydroxide lemon vinegar bleach chemistry"},
        {"separation", "Separation techniques",
         "Pick the method for a mixture and see its apparatus, run a chromatogram, and watch a fractional distillation.",
         "Chemistry", 0xFF7C3AED, "filter_alt", false,
         "separation separating mixture mixtures filtration filter paper residue filtrate decanting decantation centrifuge centrifugation evaporation evaporating dish crystallisation crystallization crystals distillation distil distillate liebig condenser fractional distillation fractionating column separating funnel immiscible miscible chromatography chromatogram rf value solvent front base line dyes ink sublimation sublime magnet iron filings crude oil fractions refinery petrol kerosene diesel bitumen sea water chemistry"},
        {"balancer", "Equation balancer",
         "Type an equation; get it balanced, with the atoms counted on each side.",
         "Chemistry", 0xFFC11574, "balance", false,
         "balance balancing chemical equation reaction coefficients redox ionic half equation"},
        {"organic", "Organic chemistry",
         "Homologous series, IUPAC names and structural formulas, isomers, and the reactions of alkanes, alkenes, alkanols and alkanoic acids.",
         "Chemistry", 0xFF0E7490, "hub", false,
         "organic chemistry hydrocarbons homologous series general formula functional group alkane alkene alkyne alkanol alcohol alkanoic acid carboxylic acid haloalkane iupac naming nomenclature isomers isomerism structural formula displayed formula condensed formula molecular formula branched chain methyl primary secondary tertiary alcohol substitution addition bromine water unsaturation hydrogenation hydration polymerisation fermentation esterification ester cracking combustion"},
        {"apparatus", "Laboratory apparatus",
         "Name the apparatus and its use, read scales without parallax error, and prepare, collect, dry and test gases.",
         "Chemistry", 0xFF0369A1, "science", true,
         "laboratory apparatus lab equipment glassware practical beaker conical flask round-bottomed flask test tube boiling tube measuring cylinder burette pipette volumetric flask funnel thistle funnel separating funnel liebig condenser evaporating dish crucible watch glass bunsen burner tripod gauze retort stand clamp desiccator gas jar beehive shelf spatula thermometer pestle mortar dropper meniscus parallax reading scales preparation of gases collecting gases over water upward delivery downward delivery displacement of air gas syringe drying agent quicklime test for gases"},
        {"ecology", "Ecology",
         "Food chains and webs, pyramids and energy flow, quadrats and capture–recapture.",
         "Biology", 0xFF047857, "eco", false,
         "ecology food chain chains food web webs trophic level producer consumer herbivore carnivore omnivore predator prey pyramid of numbers biomass energy flow ten percent quadrat quadrats sampling capture recapture lincoln index population estimate density habitat ecosystem grassland pond biology"},
        {"photosynthesis", "Photosynthesis and enzymes",
         "Limiting factors with pondweed and a lamp, and enzymes against temperature and pH.",
         "Biology", 0xFF65A30D, "local_florist", false,
         "photosynthesis limiting factor factors light intensity carbon dioxide temperature pondweed elodea oxygen bubbles chlorophyll inverse square enzyme enzymes amylase pepsin trypsin lipase active site lock and key denatured denaturation ph optimum starch iodine digestion biology"},
        {"osmosis", "Osmosis and diffusion",
         "Watch particles diffuse, water move by osmosis in an osmometer, the potato strips practical, and cells in different solutions.",
         "Biology", 0xFF0D9488, "bubble_chart", false,
         "osmosis diffusion concentration gradient partially permeable semi permeable membrane visking tubing osmometer potato strips sucrose sugar solution isotonic hypotonic hypertonic turgid turgor flaccid plasmolysis plasmolysed haemolysis crenation red blood cell plant cell active transport biology"},
        {"foodtests", "Food tests and the microscope",
         "Test foods for starch, sugars, protein and fat; the parts of the light microscope and magnification.",
         "Biology", 0xFF65A30D, "biotech", false,
         "food tests food test starch iodine reducing sugar non-reducing sugar sucrose glucose benedict benedicts biuret protein fats oils lipids sudan grease spot microscope light microscope eyepiece objective magnification real size image size coarse fine adjustment stage diaphragm slide onion cells biology practical"},
        {"nerves", "Nerves and the eye",
         "The reflex arc impulse by impulse; the eye: its parts, focusing near and far, short and long sight, the pupil reflex; and the brain.",
         "Biology", 0xFF0F766E, "visibility", false,
         "nervous system nerves neurone neuron sensory neurone relay neurone motor neurone reflex arc reflex action voluntary action spinal cord grey matter synapse myelin sheath eye cornea iris pupil lens ciliary muscle suspensory ligament retina fovea yellow spot blind spot optic nerve rods cones accommodation short sight long sight myopia hypermetropia concave lens convex lens pupil reflex brain cerebrum cerebellum medulla oblongata hypothalamus pituitary hormones coordination sense organs biology"},
        {"evolution", "Variation and evolution",
         "Continuous and discontinuous variation in a class, natural selection in peppered moths, and the theories of Lamarck and Darwin.",
         "Biology", 0xFF65A30D, "pest_control", false,
         "variation continuous variation discontinuous variation histogram bar chart height blood group tongue rolling fingerprints evolution natural selection survival of the fittest struggle for existence peppered moth industrial melanism camouflage adaptation darwin wallace lamarck use and disuse acquired characteristics giraffe evidence for evolution fossils homologous structures pentadactyl limb embryology artificial selection resistance mutation biology"},
        {"government", "Government in action",
         "How a bill becomes law in the National Assembly, checks and balances between the arms of government, and votes turned into seats.",
         "Government", 0xFF008751, "account_balance", false,
         "government civic legislature national assembly senate house of representatives bill act law making first reading second reading committee stage report stage third reading assent veto override two-thirds president executive judiciary separation of powers checks and balances montesquieu judicial review impeachment confirmation prerogative of mercy presidential system parliamentary system fusion of powers vote of no confidence prime minister cabinet collective responsibility electoral system simple majority first past the post absolute majority second ballot run-off proportional representation electoral quota list system constituency election inec"},
        {"farm", "Farm calculations",
         "Mix a feed by the Pearson square, count a plant population, work out a fertiliser rate, and read the soil textural triangle.",
         "Agriculture", 0xFF4D7C0F, "agriculture", false,
         "agriculture agricultural science farm farming pearson square feed formulation ration crude protein maize soybean groundnut cake fish meal poultry broiler layer livestock plant population spacing stand seed rate hectare fertiliser fertilizer urea npk sulphate of ammonia superphosphate potash nitrogen soil texture textural triangle sand silt clay loam gross margin"},
        {"weather", "Weather instruments",
         "Read Six's thermometer, the wet and dry bulb, the rain gauge, the barometer and the wind instruments; and a station's climate graph.",
         "Geography", 0xFF0369A1, "thermostat_auto", false,
         "weather climate weather station stevenson screen six's thermometer maximum minimum temperature diurnal range daily average temperature hygrometer wet and dry bulb relative humidity rain gauge rainfall barometer pressure millibar isobar anemometer wind vane wind speed direction beaufort scale climate graph annual range savanna tropical geography"},
        {"sun", "The earth and the sun",
         "Seasons from the tilted earth, the midday sun and the length of the day anywhere, and eclipses.",
         "Geography", 0xFFD97706, "wb_sunny", false,
         "earth sun solar system rotation revolution day and night seasons tilt axis 23.5 orbit solstice equinox tropic of cancer tropic of capricorn arctic circle antarctic circle midday sun altitude of the sun overhead sun day length daylight midnight sun eclipse solar eclipse lunar eclipse umbra penumbra moon leap year geography"},
        {"map", "Map reading",
         "Scale and distance, grid references, relief from contours, cross-sections, gradient and intervisibility on a topographical map.",
         "Geography", 0xFF92400E, "terrain", false,
         "map reading topographical map practical geography scale representative fraction statement linear scale distance area grid reference four-figure six-figure eastings northings contour contour interval spot height trigonometrical station relief landform conical hill ridge plateau spur valley escarpment col saddle uniform slope concave slope convex slope cross-section profile vertical exaggeration gradient intervisibility"},
        {"commerce", "Commerce calculators",
         "Invoices with trade and cash discounts and VAT, insurance and the average clause, shares and dividends, and hire purchase.",
         "Commerce", 0xFF9333EA, "storefront", false,
         "commerce trade discount cash discount invoice list price net price vat value added tax insurance premium sum insured average clause indemnity under-insured claim shares stock exchange dividend nominal value market price yield hire purchase deposit instalment credit sale business"},
        {"energy", "Energy changes",
         "Heats of neutralisation, combustion and solution measured, bond energies, and Hess's law.",
         "Chemistry", 0xFFEA580C, "local_fire_department", false,
         "energy changes enthalpy exothermic endothermic heat of reaction heat of neutralisation heat of combustion heat of solution heat of formation calorimetry polystyrene cup spirit burner copper can temperature rise q = mc delta t bond energy bond energies bond breaking bond making energy level diagram hess's law hess cycle entropy free energy gibbs spontaneous spontaneity fuel alcohol chemistry"},
        {"forces", "Forces and momentum",
         "Add and resolve forces, Newton's laws with friction on a slope, collisions, and circular motion.",
         "Physics", 0xFF4338CA, "open_with", false,
         "forces vectors scalars resultant parallelogram of forces triangle of forces resolution of forces resolving components equilibrant equilibrium newton's laws of motion first law second law third law inertia action reaction f = ma friction coefficient of friction limiting friction normal reaction inclined plane rough smooth momentum conservation of momentum collision elastic inelastic stick together recoil gun impulse change of momentum circular motion centripetal force centripetal acceleration tension physics"},
        {"flowchart", "Flowcharts",
         "Step through flowcharts box by box, with the variables and a trace table; the symbols; and what is the output?",
         "Computer studies", 0xFF7C3AED, "account_tree", false,
         "flowchart flowcharts flow chart algorithm algorithms pseudocode trace table dry run symbols terminal oval input output parallelogram process rectangle decision diamond connector flow line sequence selection iteration loop counter mod remainder largest factorial sum grade simple interest times table computer studies data processing ict"},
        {"spreadsheet", "Spreadsheets",
         "Cells, formulas and functions on real worksheets: SUM, AVERAGE, MAX, MIN, COUNT and IF, fill down, relative and absolute references.",
         "Computer studies", 0xFF15803D, "grid_on", false,
         "spreadsheet spreadsheets worksheet workbook cell cell address range row column label value formula formulae function sum average max min count if round fill down copy relative reference absolute reference dollar sign formula bar order of operations data processing computer studies ict"},
        {"networks", "Networks and files",
         "Network topologies and what happens when they break, bits and bytes, download times and storage, and how files are organised and searched.",
         "Computer studies", 0xFF4F46E5, "lan", false,
         "computer network networking topology bus star ring mesh tree hub switch router modem nic network interface card repeater bridge gateway lan man wan pan internet cable fibre optic twisted pair coaxial wireless bit nibble byte kilobyte megabyte gigabyte terabyte data units storage download time bandwidth mbps floppy cd flash drive file organisation serial sequential indexed sequential random direct access field record key field master file transaction file data processing"},
        {"oral", "Oral English",
         "The 44 sounds of English on the vowel chart and the consonant table, spellings that change sound, word stress and emphatic stress.",
         "English", 0xFFBE123C, "record_voice_over", false,
         "oral english phonetics sounds of english vowels pure vowels monophthongs diphthongs consonants ipa phonetic symbols vowel chart consonant table voiced voiceless plosive fricative affricate nasal lateral approximant semi-vowel spelling and sound silent letters word stress stress pattern syllables noun and verb stress emphatic stress contrastive stress rp received pronunciation pronunciation use of english english language"},
        {"figures", "Figures of speech",
         "Twenty-four devices with examples and how to tell them apart, scanning a line for its metre, and rhyme schemes.",
         "Literature", 0xFF7E22CE, "format_quote", false,
         "figures of speech literary devices poetic devices simile metaphor personification apostrophe hyperbole litotes euphemism alliteration assonance consonance onomatopoeia oxymoron paradox antithesis irony sarcasm synecdoche metonymy allusion climax anticlimax anaphora repetition rhetorical question pun enjambment metre scansion iambic pentameter trochaic anapaestic dactylic foot feet rhyme scheme stanza couplet ballad poetry poem literature in english"},
        {"genetics", "Genetics cross lab",
         "Pick the parents; see the gametes, the Punnett square and the ratios.",
         "Biology", 0xFF15803D, "account_tree", false,
         "genetics heredity cross punnett square monohybrid dominant recessive allele genotype phenotype ratio sickle cell blood group sex linked colour blindness mendel f1 f2 probability"},
        {"accounting", "Accounting lab",
         "Post double entries and draw up the trial balance; depreciation; bank reconciliation.",
         "Accounting", 0xFFB45309, "menu_book", false,
         "accounting financial accounts double entry ledger t account debit credit trial balance depreciation straight line reducing balance net book value bank reconciliation cash book unpresented cheques principles of accounts book keeping"},
        {"market", "Demand and supply",
         "Shift the curves and find the new equilibrium, price controls, elasticity, and questions.",
         "Economics", 0xFFA16207, "ssid_chart", false,
         "demand supply market equilibrium price quantity shift curve shortage surplus excess maximum minimum price control ceiling floor black market elasticity elastic inelastic income cross substitute complement total revenue economics commerce"},
        {"basic", "BASIC runner",
         "Run a BASIC program, or step through it and watch the variables. What is the output?",
         "Computer studies", 0xFF334155, "terminal", false,
         "basic programming program code run output print let input for next loop goto if then read data variables computer studies data processing gw-basic qbasic algorithm"},
        {"logic", "Logic gates",
         "Switch a gate's inputs, fill in a circuit's truth table, and name gates from their tables and symbols.",
         "Computer studies", 0xFF4338CA, "memory", false,
         "logic gate gates and or not nand nor xor xnor truth table boolean algebra expression circuit inverter bubble binary digital electronics physics computer studies data processing"},
        {"circuit", "Circuit lab",
         "Series and parallel circuits with their meters, internal resistance, the metre bridge, and electricity questions.",
         "Physics", 0xFF1E40AF, "electrical_services", false,
         "circuit circuits electricity current voltage potential difference pd p.d. emf e.m.f. internal resistance resistor resistors resistance series parallel ohm ohms law ammeter voltmeter cell battery terminal lost volts power energy kwh cost tariff lamp rating metre meter bridge wheatstone galvanometer jockey physics"},
        {"heat", "Heat lab",
         "Heat ice to steam and watch the curve, mix hot and cold, and the specific and latent heat questions.",
         "Physics", 0xFF991B1B, "thermostat", false,
         "heat heating curve temperature specific heat capacity latent heat fusion vaporisation melting boiling ice water steam method of mixtures calorimeter kettle electric heater energy joule physics"},
        {"motion", "Motion",
         "Velocity–time graphs with their gradients and areas, the equations of motion, and questions.",
         "Physics", 0xFF57534E, "speed", false,
         "motion velocity time graph speed acceleration deceleration retardation distance area under the graph gradient uniform acceleration equations of motion suvat free fall stopping distance kinematics physics"},
        {"machines", "Simple machines",
         "Moments on a beam, and levers, pulleys, slopes, wheels and screws: VR, MA and efficiency.",
         "Physics", 0xFF0F4C5C, "settings_suggest", false,
         "simple machines machine moments moment principle of moments lever pivot fulcrum balance see-saw pulley block and tackle inclined plane slope wheel and axle screw jack pitch velocity ratio mechanical advantage efficiency effort load work physics"},
        {"waves", "Waves and sound",
         "Travelling waves and v = fλ, strings and pipes, the resonance tube practical, and echoes.",
         "Physics", 0xFF0284C7, "waves", false,
         "waves wave sound transverse longitudinal crest trough compression rarefaction wavelength frequency period amplitude speed echo resonance resonance tube tuning fork end correction stationary standing node antinode harmonic harmonics fundamental overtone string pipe closed open organ physics"},
        {"nuclear", "Radioactivity",
         "Half-life and random decay, alpha, beta and gamma, nuclear equations and decay series.",
         "Physics", 0xFF854D0E, "flare", false,
         "radioactivity radioactive decay half-life half life nuclear nucleus alpha beta gamma radiation nuclide isotope mass number atomic number decay series uranium thorium carbon dating carbon-14 activity count rate penetration ionising physics chemistry"},
        {"density", "Density and pressure",
         "Density and floating, pressure in liquids, and upthrust: Archimedes' principle.",
         "Physics", 0xFF0F766E, "water_drop", false,
         "density relative density mass volume float floating sink flotation pressure liquid pressure depth h rho g hydrostatic atmosphere upthrust archimedes principle buoyancy spring balance apparent weight overflow eureka can displacement physics"},
        {"magnet", "Electromagnetism",
         "Magnetic fields, the force on a current, motors, and transformers.",
         "Physics", 0xFFBE185D, "electric_bolt", false,
         "electromagnetism magnetism magnet magnetic field lines compass pole north south attract repel neutral point solenoid electromagnet right-hand grip rule straight wire force on a conductor fleming left-hand rule motor bil catapult field transformer turns ratio step-up step-down primary secondary efficiency transmission national grid eddy currents laminated core physics"},
        {"electrostatics", "Electrostatics",
         "Coulomb's law and field lines, the gold-leaf electroscope, and capacitors in series and parallel.",
         "Physics", 0xFFB45309, "flash_on", false,
         "electrostatics static electricity charge charges like charges repel unlike attract coulomb coulombs law inverse square electric field lines field strength gold leaf electroscope induction charging by induction earthing capacitor capacitors capacitance farad microfarad picofarad series parallel q=cv energy stored parallel plate permittivity dielectric physics"},
        {"projectile", "Projectile motion",
         "Set the speed and angle; see the range, height and time of flight.",
         "Physics", 0xFFC4320A, "sports_baseball", false,
         "trajectory range time of flight maximum greatest height angle velocity motion kinematics"},
        {"optics", "Optics: rays and lenses",
         "Move the object and watch the image form through lenses and mirrors.",
         "Physics", 0xFF7A5AF8, "flare", false,
         "lens lenses mirror mirrors ray diagram image focal length magnification convex concave refraction reflection light"},
        {"vernier", "Vernier and micrometer",
         "Read the scales, then check yourself, as in the practical.",
         "Physics", 0xFFE8590C, "straighten", false,
         "vernier caliper calliper micrometer screw gauge reading zero error measurement practical"},
};

} // namespace

bool ToolInfo::matches(const QString& query) const {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QStringList words = query.toLower().split(space, Qt::SkipEmptyParts);
    if (words.isEmpty()) return true;
    const QString haystack =
        QStringList{title, blurb, subject, keywords}.join(QLatin1Char(' ')).toLower();
    for (const QString& word : words)
        if (!haystack.contains(word)) return false;
    return true;
}

QWidget* ToolInfo::build() const {
    if (const auto* make = toolViewFor(id)) return (*make)();
    return new ComingPanel(icon, QColor::fromRgba(colour), title, blurb);
}

QWidget* ToolInfo::route() const { return new ToolHost(id, title, build()); }

const QList<ToolInfo>& tools() {
    static const QList<ToolInfo> list = [] {
        QList<ToolInfo> out;
        out.reserve(std::size(kRows));
        for (const Row& row : kRows)
            out.append(ToolInfo{QString::fromUtf8(row.id), QString::fromUtf8(row.title),
                                QString::fromUtf8(row.blurb), QString::fromUtf8(row.subject),
                                row.colour, QString::fromUtf8(row.icon), row.outlined,
                                QString::fromUtf8(row.keywords)});
        return out;
    }();
    return list;
}

const ToolInfo* findTool(const QString& id) {
    for (const ToolInfo& tool : tools())
        if (tool.id == id) return &tool;
    return nullptr;
}

} // namespace qb
